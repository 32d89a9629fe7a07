/*
 * Hides its object at start unless android is set, and on a click hands andoidURL to the device
 * only after it passes the web address test.
 */
#include "game/presentation/OpenUrl.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/screen/UrlOpener.h"

namespace silkline {

void OpenUrl::OnStarted() {
    if (!android) Object().Hide();
}

void OpenUrl::OnClick() {
    if (andoidURL.empty()) return;
    if (!UrlOpener::IsWebAddress(andoidURL)) {
        Log::Warning("OpenUrl on '" + Object().Name() +
                     "': andoidURL is not an http or https address; it is not opened");
        return;
    }
    DeviceScreen::Current().OpenUrl(andoidURL);
}

}  // namespace silkline
