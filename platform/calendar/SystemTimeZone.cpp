/*
 * Finds the offset by turning ticks into whole Unix seconds, holding them to a supported window
 * and asking the C library for the local time there.
 */
#include "platform/calendar/SystemTimeZone.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "platform/calendar/DateTime.h"

namespace silkline {

namespace {

// 1900-01-01 lies 693 595 days after 0001-01-01.
constexpr int64_t kSecondsAtStart =
    (int64_t{693'595} * TimeSpan::kTicksPerDay - DateTime::kUnixEpochTicks) /
    TimeSpan::kTicksPerSecond;
constexpr int64_t kSecondsAtEnd =
    (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;

// Rounds down where C++ division rounds toward zero, for a positive divisor: one tick before 1970
// gives second -1, not 0.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

}  // namespace

SystemTimeZone::SystemTimeZone() {
    // localtime_r, unlike localtime, is not required to read the zone settings itself.
    tzset();
}

TimeSpan SystemTimeZone::OffsetAtUtc(int64_t utcTicks) const {
    int64_t seconds = FloorDivide(utcTicks - DateTime::kUnixEpochTicks, TimeSpan::kTicksPerSecond);
    const int64_t low = std::max<int64_t>(kSecondsAtStart, std::numeric_limits<time_t>::min());
    const int64_t high = std::min<int64_t>(kSecondsAtEnd, std::numeric_limits<time_t>::max());
    seconds = std::clamp(seconds, low, high);
    const auto moment = static_cast<time_t>(seconds);
    std::tm fields{};
    // A failed conversion yields a zero offset, so local time then equals UTC.
    if (localtime_r(&moment, &fields) == nullptr) return TimeSpan();
    return TimeSpan(static_cast<int64_t>(fields.tm_gmtoff) * TimeSpan::kTicksPerSecond);
}

}  // namespace silkline
