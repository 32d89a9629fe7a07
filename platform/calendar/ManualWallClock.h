#pragma once

#include "platform/calendar/WallClock.h"

namespace silkline {

// A wall clock that moves only when told to; tests and the headless autoplay use it.
class ManualWallClock : public WallClock {
public:
    // Starts at 2020-01-01 00:00:00 UTC.
    ManualWallClock();
    // The ticks of the moment are taken as UTC whatever its kind.
    explicit ManualWallClock(DateTime utcNow);

    DateTime UtcNow() const override { return now_; }

    void Set(DateTime utcNow);
    void Advance(TimeSpan span);
    void AdvanceSeconds(double seconds);

private:
    DateTime now_;
};

}  // namespace silkline
