/*
 * Opens the swing in two stages: Open swaps the flight's parts for the city and the mode panel,
 * and a mode choice then sets the controls up and ends in the shared Begin. Without a manager a
 * choice does nothing, so the panel stays up and the clock is left alone.
 */
#include "game/minigames/swing/SwingLauncher.h"

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/render/SceneFog.h"

namespace silkline {

void SwingLauncher::Open() {
    if (open_) return;
    open_ = true;
    for (const Ref<SceneObject>& part : flightParts) {
        if (part) part->Hide();
    }
    SceneFog& fog = SceneFog::Current();
    fog.colour = airColour;
    fog.density = airDensity;
    if (city) city->Show();
    if (ui) ui->Show();
    if (modePanel) modePanel->Show();
    if (hud) hud->Hide();
}

void SwingLauncher::ChooseTouch() {
    if (!manager) return;
    manager->SelectTouchType();
    manager->EnableSelectedManagementType();
    Begin(false);
}

void SwingLauncher::ChooseGyroscope() {
    if (!manager) return;
    manager->SelectGyroscope();
    manager->EnableSelectedManagementType();
    Begin(false);
}

void SwingLauncher::ChooseCardboard() {
    if (!manager) return;
    manager->SelectCardboardType();
    manager->EnableSelectedManagementType();
    // The move control is the viewer's way to walk; the flight shows its own at take-off.
    if (manager->cardboardMoveButton) manager->cardboardMoveButton->Show();
    if (viewerBack) viewerBack->Show();
    Begin(true);
}

void SwingLauncher::Begin(bool inViewer) {
    // Covers a mode chosen before opening. It has to come first, because Open shows the mode panel
    // and hides the hud, which the lines below reverse.
    if (!open_) Open();
    if (viewer) viewer->SetEnabled(inViewer);
    if (modePanel) modePanel->Hide();
    if (hud) hud->Show();
    if (RewardedVideoController* bank = economy.Get()) {
        // Handed over before the update, so that the refresh finds the swing's label in place.
        if (balanceLabel) bank->currencyLabel = balanceLabel;
        bank->UpdateCurrencyUI();
    }
    swinging_ = true;
    FrameTime::SetScale(1.0f);
}

}  // namespace silkline
