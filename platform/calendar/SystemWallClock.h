#pragma once

#include "platform/calendar/WallClock.h"

namespace silkline {

// The operating system's real-time clock.
class SystemWallClock : public WallClock {
public:
    DateTime UtcNow() const override;
};

}  // namespace silkline
