#pragma once

#include "platform/calendar/DateTime.h"

namespace silkline {

// The source of the current calendar moment. Kept apart from the frame clock: this one may jump
// when the user sets the system time, and tests set it to any date they need.
class WallClock {
public:
    virtual ~WallClock();
    // Always of kind Utc.
    virtual DateTime UtcNow() const = 0;
};

}  // namespace silkline
