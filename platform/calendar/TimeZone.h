#pragma once

#include <cstdint>

#include "platform/calendar/TimeSpan.h"

namespace silkline {

// The rules that turn a UTC moment into local wall-clock time. Moments are ticks since
// 0001-01-01 00:00:00, always within the calendar's range.
class TimeZone {
public:
    virtual ~TimeZone();

    // Local time minus UTC in effect at the given UTC moment.
    virtual TimeSpan OffsetAtUtc(int64_t utcTicks) const = 0;

    // The offset to subtract from a local reading to get UTC. A reading that occurs twice (the
    // hour repeated when daylight saving time ends) takes the smaller offset, i.e. standard time;
    // a reading that never occurs (the hour skipped when it starts) takes the offset in effect
    // before the change. The default works from OffsetAtUtc alone and assumes that a zone changes
    // its offset at most once within any two days.
    virtual TimeSpan OffsetAtLocal(int64_t localTicks) const;
};

}  // namespace silkline
