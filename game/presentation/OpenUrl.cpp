#include "game/presentation/OpenUrl.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/screen/DeviceScreen.h"

namespace silkline {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool OpenUrl::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // The host runs up to the path, query or fragment; without one there is nothing to open.
    const size_t hostEnd = rest.find_first_of("/?#");
    return !rest.substr(0, hostEnd).empty();
}

void OpenUrl::OnStarted() {
    if (!android) Object().Hide();
}

void OpenUrl::OnClick() {
    if (andoidURL.empty()) return;
    if (!IsWebAddress(andoidURL)) {
        Log::Warning("OpenUrl on '" + Object().Name() +
                     "': andoidURL is not an http or https address; it is not opened");
        return;
    }
    DeviceScreen::Current().OpenUrl(andoidURL);
}

}  // namespace silkline
