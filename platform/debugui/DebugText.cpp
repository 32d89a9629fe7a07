/*
 * Turns values into text for the debug panel; the quaternion form joins four results of the float
 * form, so its rules for NaN, infinity and minus signs hold there too.
 */
#include "platform/debugui/DebugText.h"

#include <charconv>
#include <cmath>

namespace silkline {

std::string DebugText::Of(const Quaternion& rotation) {
    return "(" + Of(rotation.x) + ", " + Of(rotation.y) + ", " + Of(rotation.z) + ", " +
           Of(rotation.w) + ")";
}

std::string DebugText::Of(bool value) {
    return value ? "True" : "False";
}

std::string DebugText::Of(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // -0.000001 would print as "-0.00000", a sign that means nothing to whoever reads the panel.
    if (std::fabs(value) < 0.000005f) value = 0.0f;
    // The longest result fits: the largest float has 39 digits before the point, which with sign,
    // point and five decimals makes 46 characters.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
    return std::string(buffer, result.ptr);
}

}  // namespace silkline
