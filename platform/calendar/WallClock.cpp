/*
 * Gives the interface its virtual destructor, so clocks can be deleted through a base pointer.
 */
#include "platform/calendar/WallClock.h"

namespace silkline {

WallClock::~WallClock() = default;

}  // namespace silkline
