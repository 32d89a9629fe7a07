#pragma once

#include <string>

#include "platform/core/Quaternion.h"

namespace silkline {

// The one text form of the values the debug panel shows, so that every panel reads alike and
// tests can compare texts: quaternions as "(x, y, z, w)" with five decimals, booleans as "True"
// and "False". Decimal points are always '.', whatever the locale.
class DebugText {
public:
    static std::string Of(const Quaternion& rotation);
    static std::string Of(bool value);
    // Five decimals; a value that rounds to zero shows no minus sign.
    static std::string Of(float value);
};

}  // namespace silkline
