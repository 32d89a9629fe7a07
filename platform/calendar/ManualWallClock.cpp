/*
 * Holds one UTC moment that stands still between calls to Set and Advance.
 */
#include "platform/calendar/ManualWallClock.h"

namespace silkline {

ManualWallClock::ManualWallClock() : ManualWallClock(DateTime(2020, 1, 1, 0, 0, 0)) {}

ManualWallClock::ManualWallClock(DateTime utcNow) {
    Set(utcNow);
}

void ManualWallClock::Set(DateTime utcNow) {
    // Rebuilding from the ticks relabels the moment without converting it; the default start date,
    // for one, arrives as Unspecified.
    now_ = DateTime(utcNow.Ticks(), DateTimeKind::Utc);
}

void ManualWallClock::Advance(TimeSpan span) {
    now_ = now_ + span;
}

void ManualWallClock::AdvanceSeconds(double seconds) {
    Advance(TimeSpan::FromSeconds(seconds));
}

}  // namespace silkline
