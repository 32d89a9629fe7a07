#pragma once

#include "platform/calendar/TimeZone.h"

namespace silkline {

// The process's own zone (TZ, or the system's default) as the C library reads it.
//
// Moments outside 1900-01-01 .. 9999-12-31 (or outside what time_t holds, where it is narrower)
// take the offset at the nearer end of that window: the C library's answers get unreliable far
// from the present, and a stamp from year 1 deserves a plausible offset rather than a failure.
class SystemTimeZone : public TimeZone {
public:
    // Reads the zone settings once, so that later lookups see a settled state.
    SystemTimeZone();

    TimeSpan OffsetAtUtc(int64_t utcTicks) const override;
};

}  // namespace silkline
