/*
 * Turns ad error codes into text: a known code gives its name and any other value its number, so a
 * code from a newer backend still shows up in a log line.
 */
#include "platform/ads/AdError.h"

namespace silkline {

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
            return "Unspecified";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case AdErrorCode::NotInitialized:
            return "NotInitialized";
        case AdErrorCode::InvalidAdUnitId:
            return "InvalidAdUnitId";
        case AdErrorCode::AdNotReady:
            return "AdNotReady";
        case AdErrorCode::AdAlreadyShowing:
            return "AdAlreadyShowing";
        case AdErrorCode::DisplayFailed:
            return "DisplayFailed";
        case AdErrorCode::InternalError:
            return "InternalError";
    }
    // Reached by values outside the enumerators. The switch has no default label, so a compiler
    // can warn when a new code lacks a case.
    return nullptr;
}

std::string AdErrorCodeText(AdErrorCode code) {
    // Code 3 gives "NetworkTimeout"; 42 has no name and gives "42".
    if (const char* name = AdErrorCodeName(code)) return name;
    return std::to_string(static_cast<int32_t>(code));
}

}  // namespace silkline
