#pragma once

#include "platform/calendar/TimeZone.h"

namespace silkline {

// A zone with a standard offset and a daylight saving offset that starts and ends at the same
// UTC date and hour every year. Real rules float with weekdays; a fixed date is enough to give
// tests a zone whose offset depends on the moment. A start later in the year than the end gives
// a daylight period that spans the new year, as south of the equator.
class DstRuleTimeZone : public TimeZone {
public:
    struct Transition {
        int month = 1;  // 1..12
        int day = 1;    // 1..31, held to the month's length in each year
        int hour = 0;   // 0..23, UTC
    };

    // Throws std::invalid_argument for a transition outside the calendar.
    DstRuleTimeZone(TimeSpan standardOffset, TimeSpan daylightOffset, Transition start,
                    Transition end);

    TimeSpan OffsetAtUtc(int64_t utcTicks) const override;

private:
    TimeSpan standardOffset_;
    TimeSpan daylightOffset_;
    Transition start_;
    Transition end_;
};

}  // namespace silkline
