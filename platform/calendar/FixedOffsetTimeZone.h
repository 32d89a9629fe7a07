#pragma once

#include "platform/calendar/TimeZone.h"

namespace silkline {

// A zone with one offset all year round.
class FixedOffsetTimeZone : public TimeZone {
public:
    explicit FixedOffsetTimeZone(TimeSpan offset) : offset_(offset) {}

    TimeSpan OffsetAtUtc(int64_t utcTicks) const override;
    TimeSpan OffsetAtLocal(int64_t localTicks) const override;

private:
    TimeSpan offset_;
};

}  // namespace silkline
