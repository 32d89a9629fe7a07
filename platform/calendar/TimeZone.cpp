#include "platform/calendar/TimeZone.h"

#include <algorithm>

#include "platform/calendar/DateTime.h"

namespace silkline {

TimeZone::~TimeZone() = default;

TimeSpan TimeZone::OffsetAtLocal(int64_t localTicks) const {
    const auto utcMoment = [localTicks](TimeSpan offset) {
        return std::clamp((TimeSpan(localTicks) - offset).Ticks(), DateTime::kMinTicks,
                          DateTime::kMaxTicks);
    };
    // Every offset within a day of the reading is one of these two, given the assumption above.
    const TimeSpan day = TimeSpan(TimeSpan::kTicksPerDay);
    const TimeSpan before = OffsetAtUtc(utcMoment(day));
    const TimeSpan after = OffsetAtUtc(utcMoment(-day));
    // An offset fits when the UTC moment it gives is really governed by it.
    const bool beforeFits = OffsetAtUtc(utcMoment(before)) == before;
    const bool afterFits = OffsetAtUtc(utcMoment(after)) == after;
    if (beforeFits && afterFits) return std::min(before, after);
    if (afterFits) return after;
    return before;
}

}  // namespace silkline
