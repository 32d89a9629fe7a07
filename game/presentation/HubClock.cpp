/*
 * Writes time scale 1 at start, whatever scale was set before.
 */
#include "game/presentation/HubClock.h"

#include "platform/core/FrameTime.h"

namespace silkline {

void HubClock::OnStarted() {
    FrameTime::SetScale(1.0f);
}

}  // namespace silkline
