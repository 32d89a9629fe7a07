/*
 * On start, turns the carrier's index into the label's text and uses the carrier up.
 */
#include "scenes/game/CarriedIndexDisplay.h"

#include <string>

#include "game/presentation/Init.h"
#include "platform/core/Runtime.h"

namespace silkline {

void CarriedIndexDisplay::OnStarted() {
    std::string text = "No level was chosen";
    if (Init* carrier = Init::I.Get()) {
        // The index is read before the carrier is destroyed. It counts from 0 and the text from 1,
        // so index 0 shows "Level 1 in 3D".
        arrived_ = carrier->index;
        text = "Level " + std::to_string(carrier->index + 1) + " in 3D";
        GetRuntime().Destroy(carrier->Object());
    }
    if (Label* shown = label.Get()) shown->SetText(text);
}

}  // namespace silkline
