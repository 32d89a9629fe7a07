/*
 * Pairs a wall clock with a time zone and keeps both pointers non-null, which the accessors rely
 * on when they dereference them.
 */
#include "platform/calendar/LocalClock.h"

#include "platform/calendar/FixedOffsetTimeZone.h"
#include "platform/calendar/ManualWallClock.h"
#include "platform/calendar/SystemTimeZone.h"
#include "platform/calendar/SystemWallClock.h"
#include "platform/core/Runtime.h"

namespace silkline {

LocalClock& LocalClock::Current() {
    // Until a host installs the system's clock: a fixed date in a zone without offset.
    return Runtime::Current().Service<LocalClock>([] {
        return std::make_unique<LocalClock>(std::make_unique<ManualWallClock>(),
                                            std::make_unique<FixedOffsetTimeZone>(TimeSpan()));
    });
}

// Two nulls make the setters choose the system's clock and zone.
LocalClock::LocalClock() : LocalClock(nullptr, nullptr) {}

LocalClock::LocalClock(std::unique_ptr<WallClock> clock, std::unique_ptr<TimeZone> zone) {
    SetWallClock(std::move(clock));
    SetTimeZone(std::move(zone));
}

void LocalClock::SetWallClock(std::unique_ptr<WallClock> clock) {
    // The assignment destroys the previous clock, so a reference taken from Clock() must not be
    // kept across this call. The same goes for Zone() and SetTimeZone.
    clock_ = clock ? std::move(clock) : std::make_unique<SystemWallClock>();
}

void LocalClock::SetTimeZone(std::unique_ptr<TimeZone> zone) {
    zone_ = zone ? std::move(zone) : std::make_unique<SystemTimeZone>();
}

}  // namespace silkline
