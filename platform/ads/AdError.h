#pragma once

#include <cstdint>
#include <string>

namespace silkline {

// Why an ad network request failed. Backends may report values that have no name here (a newer
// network's codes); those are shown as their number.
enum class AdErrorCode : int32_t {
    Unspecified = 0,
    NoFill = 1,
    NetworkError = 2,
    NetworkTimeout = 3,
    NotInitialized = 4,
    InvalidAdUnitId = 5,
    AdNotReady = 6,
    AdAlreadyShowing = 7,
    DisplayFailed = 8,
    InternalError = 9,
};

// The name of a known code, or nullptr.
const char* AdErrorCodeName(AdErrorCode code);
// The name of the code, or its number when it has none: what log lines show.
std::string AdErrorCodeText(AdErrorCode code);

// The record that a failure event carries.
struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

}  // namespace silkline
