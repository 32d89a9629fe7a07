#include "platform/calendar/SystemWallClock.h"

#include <chrono>
#include <ratio>

namespace silkline {

DateTime SystemWallClock::UtcNow() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>;
    // The system clock counts from 1970 (C++20 fixes its epoch); floor keeps moments before 1970
    // on the right tick.
    const auto sinceEpoch =
        std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::kUnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

}  // namespace silkline
