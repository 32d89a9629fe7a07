#pragma once

#include <cstdint>

#include "platform/calendar/WallClock.h"

namespace silkline {

// The operating system's real-time clock.
class SystemWallClock : public WallClock {
public:
    DateTime UtcNow() const override;

    // The moment that many seconds and nanoseconds after 1970-01-01 00:00:00 UTC, held to the
    // calendar's range: a clock set past the year 9999 reads as its last moment, never as a
    // date that wrapped around.
    static DateTime FromUnixTime(int64_t seconds, int64_t nanoseconds);
};

}  // namespace silkline
