/*
 * Checks URLs before a backend's Launch gets them. Open applies only IsAcceptable, which does not
 * look at the scheme; callers that need an http or https address with a host ask IsWebAddress
 * themselves.
 */
#include "platform/screen/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/core/Log.h"

namespace silkline {

namespace {

// Control characters are shown escaped so that a refused URL cannot break the log's lines.
std::string Printable(std::string_view url) {
    std::string text;
    for (char c : url) {
        // Where char is signed, UTF-8 bytes would be negative and pass for control characters
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // Holds a backslash, x, two hex digits and the terminator; a line break becomes \x0a.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

// Only the text is lowered, so the prefix must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
    }
    return true;
}

}  // namespace

UrlOpener::~UrlOpener() = default;

bool UrlOpener::IsWebAddress(std::string_view url) {
    if (!IsAcceptable(url)) return false;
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
    // If "/path" follows the scheme, hostEnd is 0 and the host is empty. If no delimiter is found,
    // substr takes the whole rest.
    return !rest.substr(0, hostEnd).empty();
}

bool UrlOpener::IsAcceptable(std::string_view url) {
    // The empty test comes first because front() needs a character.
    if (url.empty() || url.front() == '-') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAcceptable(url)) {
        Log::Warning("Refused to open the URL \"" + Printable(url) + "\"");
        return false;
    }
    return Launch(std::string(url));
}

}  // namespace silkline
