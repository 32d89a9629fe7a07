/*
 * Rebuilds both yearly changes in the UTC year of the moment asked about and compares ticks to
 * choose between the two offsets.
 */
#include "platform/calendar/DstRuleTimeZone.h"

#include <algorithm>
#include <stdexcept>

#include "platform/calendar/DateTime.h"

namespace silkline {

namespace {

bool IsValid(const DstRuleTimeZone::Transition& transition) {
    return transition.month >= 1 && transition.month <= 12 && transition.day >= 1 &&
           transition.day <= 31 && transition.hour >= 0 && transition.hour <= 23;
}

int64_t TicksOf(int year, const DstRuleTimeZone::Transition& transition) {
    // Day 31 is accepted for every month, so it is cut to the month's length here: February 31
    // becomes the 28th or 29th instead of making the DateTime constructor throw.
    const int day = std::min(transition.day, DateTime::DaysInMonth(year, transition.month));
    return DateTime(year, transition.month, day, transition.hour, 0, 0).Ticks();
}

}  // namespace

DstRuleTimeZone::DstRuleTimeZone(TimeSpan standardOffset, TimeSpan daylightOffset, Transition start,
                                 Transition end)
    : standardOffset_(standardOffset), daylightOffset_(daylightOffset), start_(start), end_(end) {
    if (!IsValid(start) || !IsValid(end)) {
        throw std::invalid_argument("daylight saving transition outside the calendar");
    }
}

TimeSpan DstRuleTimeZone::OffsetAtUtc(int64_t utcTicks) const {
    const int year = DateTime(utcTicks, DateTimeKind::Utc).Year();
    const int64_t start = TicksOf(year, start_);
    const int64_t end = TicksOf(year, end_);
    bool daylight = false;
    // The start tick already counts as daylight time and the end tick as standard time. When both
    // fall on the same tick, neither branch runs and the standard offset holds all year.
    if (start < end) {
        daylight = utcTicks >= start && utcTicks < end;
    } else if (start > end) {
        // With a start on October 1 and an end on April 1, November passes the first test and
        // January the second, while July fails both.
        daylight = utcTicks >= start || utcTicks < end;
    }
    return daylight ? daylightOffset_ : standardOffset_;
}

}  // namespace silkline
