/*
 * Applies two screen settings once at start; nothing here restores the earlier ones afterwards.
 */
#include "game/presentation/Orientation.h"

#include "platform/screen/DeviceScreen.h"

namespace silkline {

void Orientation::OnStarted() {
    DeviceScreen& screen = DeviceScreen::Current();
    screen.SetOrientation(ScreenOrientation::Portrait);
    screen.SetAutorotateToPortrait(true);
}

}  // namespace silkline
