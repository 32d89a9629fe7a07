/*
 * Carries out duration arithmetic with an overflow check on each operation, and picks the end to
 * saturate at from the sign of an operand.
 */
#include "platform/calendar/TimeSpan.h"

#include <cmath>
#include <limits>

namespace silkline {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t SaturatingMultiply(int64_t count, int64_t unit) {
    int64_t result = 0;
    // The units passed in are all positive, so the sign of the count alone tells which end was
    // passed.
    if (__builtin_mul_overflow(count, unit, &result)) return (count < 0) ? kMin : kMax;
    return result;
}

}  // namespace

TimeSpan TimeSpan::FromDays(int64_t days) {
    return TimeSpan(SaturatingMultiply(days, kTicksPerDay));
}

TimeSpan TimeSpan::FromHours(int64_t hours) {
    return TimeSpan(SaturatingMultiply(hours, kTicksPerHour));
}

TimeSpan TimeSpan::FromMinutes(int64_t minutes) {
    return TimeSpan(SaturatingMultiply(minutes, kTicksPerMinute));
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    // NaN has to be caught first: it fails both limit tests below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(ticks)) return TimeSpan();
    // 2^63 is exactly representable as a double while INT64_MAX is not; converting anything at
    // or beyond it would be undefined.
    constexpr double kLimit = 9223372036854775808.0;
    if (ticks >= kLimit) return TimeSpan(kMax);
    // The comparison is strict because -2^63 itself fits in int64_t.
    if (ticks < -kLimit) return TimeSpan(kMin);
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) {
        // A sum overflows only when both operands have the same sign, so either one shows the
        // direction.
        return TimeSpan(other.ticks_ < 0 ? kMin : kMax);
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
        // Subtracting a negative value can only run past the top, and subtracting a positive one
        // only past the bottom.
        return TimeSpan(other.ticks_ < 0 ? kMax : kMin);
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-() const {
    // The minimum has no positive counterpart in 64 bits, so negating it directly would overflow.
    return TimeSpan(ticks_ == kMin ? kMax : -ticks_);
}

}  // namespace silkline
