#pragma once

#include <memory>

#include "platform/calendar/DateTime.h"
#include "platform/calendar/TimeZone.h"
#include "platform/calendar/WallClock.h"

namespace silkline {

// The local date and time as the game reads it: a wall clock and a time zone, both replaceable
// so that tests set the date and the zone. Defaults to the system's clock and zone.
class LocalClock {
public:
    LocalClock();
    // The local clock of the current runtime.
    static LocalClock& Current();
    // A null argument selects the system's clock or zone.
    LocalClock(std::unique_ptr<WallClock> clock, std::unique_ptr<TimeZone> zone);

    void SetWallClock(std::unique_ptr<WallClock> clock);
    void SetTimeZone(std::unique_ptr<TimeZone> zone);

    const WallClock& Clock() const { return *clock_; }
    const TimeZone& Zone() const { return *zone_; }

    DateTime UtcNow() const { return clock_->UtcNow(); }
    // Of kind Local.
    DateTime Now() const { return DateTime::Now(*clock_, *zone_); }

private:
    std::unique_ptr<WallClock> clock_;
    std::unique_ptr<TimeZone> zone_;
};

}  // namespace silkline
