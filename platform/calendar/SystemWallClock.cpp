#include "platform/calendar/SystemWallClock.h"

#include <time.h>

#include <limits>

namespace silkline {

DateTime SystemWallClock::UtcNow() const {
    // The system clock's own seconds: the standard library's clock counts nanoseconds in 64
    // bits, which wrap after the year 2262 (a clock set to 9999 would read 1816).
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return FromUnixTime(now.tv_sec, now.tv_nsec);
}

DateTime SystemWallClock::FromUnixTime(int64_t seconds, int64_t nanoseconds) {
    // Seconds beyond the calendar either way become its first or last moment; within it the
    // sum cannot overflow.
    constexpr int64_t kLastSecond =
        (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    constexpr int64_t kFirstSecond = -DateTime::kUnixEpochTicks / TimeSpan::kTicksPerSecond;
    if (seconds > kLastSecond) return DateTime(DateTime::kMaxTicks, DateTimeKind::Utc);
    if (seconds < kFirstSecond) return DateTime(DateTime::kMinTicks, DateTimeKind::Utc);
    return DateTime(
        DateTime::kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond + nanoseconds / 100,
        DateTimeKind::Utc);
}

}  // namespace silkline
