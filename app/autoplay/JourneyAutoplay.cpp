/*
 * Plays the way through the game's screens and times its scene changes. PlayJourney moves the
 * hub's carousel, runs the web-shooter inside the hub scene, then goes to the landscape scene and
 * back through ChangeScene, which taps a control and watches the screen, the load and the overlay
 * frame by frame. Content found in the hub stays in use until ChangeScene has left that scene;
 * after the way back it is looked up again. ShowAnUnlockedLevel also serves the flight's autoplay,
 * which needs the same unlocked start.
 */
#include "app/autoplay/JourneyAutoplay.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/autoplay/WebShooterAutoplay.h"
#include "game/presentation/Init.h"
#include "platform/core/FrameTime.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/store/SettingsStore.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/hub/LoadingScreenContent.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

namespace {

// A scene change that has not happened after this long is reported and given up.
constexpr double kMaxChangeSeconds = 30.0;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

const char* ShapeName(const DeviceScreen& screen) {
    return screen.IsPortrait() ? "portrait" : "landscape";
}

// The card the carousel shows, by its name.
std::string ShownCard(const LevelSelectionContent& hub) {
    for (const Ref<SceneObject>& item : hub.items) {
        if (item && item->IsShownSelf()) return item->Name();
    }
    return "no level";
}

// Taps a control that changes the scene and reports, in real seconds from the tap, when the
// screen turned, when the load began, what the loading overlay's label showed and when the new
// scene took over. Returns whether it did.
bool ChangeScene(AutoplayDriver& driver, SceneObject& control, const std::string& label) {
    Runtime& runtime = driver.GetRuntime();
    DeviceScreen& screen = DeviceScreen::Current();
    // Looked up before the tap, while the scene being left is still the current one; without a
    // result the overlay counts as hidden throughout.
    const std::optional<LoadingScreenContent> loading =
        SceneContent<LoadingScreenContent>::Find(runtime);
    const std::string from = runtime.CurrentSceneName();
    const bool wasPortrait = screen.IsPortrait();

    driver.Tap(control);
    const double tapped = FrameTime::UnscaledElapsed();
    bool turned = false;
    bool loadStarted = false;
    bool overlayShown = false;
    std::string lastText;
    // Counts from the moment the tap returned, in unscaled time, so a time scale of 0 does not
    // stop it.
    auto at = [&] { return Seconds(FrameTime::UnscaledElapsed() - tapped); };
    // Each pass looks first and then advances one frame, so changes already made by the tap are
    // reported before another frame runs.
    for (;;) {
        if (!turned && screen.IsPortrait() != wasPortrait) {
            turned = true;
            driver.Say(label + ": the screen turns to " + ShapeName(screen) + " at " + at());
        }
        if (!loadStarted && runtime.IsLoadingScene()) {
            loadStarted = true;
            driver.Say(label + ": \"" + from + "\" gives way, a load begins at " + at());
        }
        const bool shown = loading && loading->overlay && loading->overlay->IsShown();
        // Speaks when the overlay appears and when its text changes: texts A, A, B over three
        // frames give two lines.
        if (shown && loading->label && (!overlayShown || loading->label->Text() != lastText)) {
            lastText = loading->label->Text();
            driver.Say(label + ": the overlay reads \"" + lastText + "\" at " + at());
        }
        // Compares with the previous pass, so it has to come before overlayShown is updated.
        if (overlayShown && !shown) driver.Say(label + ": the overlay hides at " + at());
        overlayShown = shown;
        // A new scene name alone is not enough; the change counts as done once the overlay is
        // hidden too.
        if (runtime.CurrentSceneName() != from && !shown) break;
        // Tested after the exit, so a change that completes right at the limit still counts as a
        // success.
        if (FrameTime::UnscaledElapsed() - tapped > kMaxChangeSeconds) {
            driver.Say(label + ": still in \"" + from + "\" after " + at());
            return false;
        }
        driver.Frames(1);
    }
    // The new scene's components start in the frame after it was built.
    driver.Frames(1);
    driver.Say(label + ": in \"" + runtime.CurrentSceneName() + "\" (" + ShapeName(screen) +
               ") at " + at());
    return true;
}

}  // namespace

// Answers false when there is no selection, no level at the index or no lock item, so such a level
// is treated as playable.
bool ShownLevelIsLocked(const LevelSelectionContent& hub) {
    if (!hub.selection) return false;
    // A negative index becomes a huge unsigned value and fails the range test below.
    const size_t shown = static_cast<size_t>(hub.selection->ItemIndex());
    const LockItem* item = shown < hub.levels.size() ? hub.levels[shown].item.Get() : nullptr;
    return item && !item->available;
}

void ShowAnUnlockedLevel(AutoplayDriver& driver, const LevelSelectionContent& hub) {
    // At most one tap per carousel item, so the loop ends even if every level is locked or a tap
    // does not move the carousel.
    for (size_t i = 0; i < hub.items.size() && hub.leftButton && ShownLevelIsLocked(hub); ++i)
        driver.Tap(*hub.leftButton);
}

void PlayJourney(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    std::optional<LevelSelectionContent> hub = SceneContent<LevelSelectionContent>::Find(runtime);
    if (!hub || !hub->selection || !hub->rightButton || !hub->playButton || !hub->backButton ||
        !hub->play3DButton) {
        driver.Say("Journey: no level selection in this scene");
        return;
    }
    DeviceScreen& screen = DeviceScreen::Current();
    driver.Say("Hub: \"" + runtime.CurrentSceneName() + "\" in " + ShapeName(screen) +
               ", showing " + ShownCard(*hub));
    driver.Tap(*hub->rightButton);
    // Reads the level back from the settings store after the tap; -1 stands for no stored level.
    driver.Say("Hub: switched to " + ShownCard(*hub) + ", stored level = " +
               std::to_string(SettingsStore::Current().GetInt(VRSelectScript::kLevelKey, -1)));
    if (ShownLevelIsLocked(*hub)) {
        driver.Say("Hub: " + ShownCard(*hub) + " is locked: Play would ask for its video");
        ShowAnUnlockedLevel(driver, *hub);
        driver.Say("Hub: back to " + ShownCard(*hub));
    }

    driver.Tap(*hub->playButton);
    driver.Say("Hub: Play opens " + ShownCard(*hub) + " of the web-shooter here");
    PlayWebShooter(driver);
    if (!hub->backButton || !hub->play3DButton) return;
    driver.Tap(*hub->backButton);
    driver.Say(std::string("Hub: back to the selection, ") +
               (hub->selectPanel && hub->selectPanel->IsShown() ? "showing " + ShownCard(*hub)
                                                                : "which does not show"));

    // The web-shooter left the game running; the selection screens of the landscape scene
    // stand at time scale 0, and the waits of the way there count real time regardless.
    FrameTime::SetScale(0.0f);
    const int32_t chosen = hub->selection->ItemIndex();
    driver.Say("Hub: time scale 0, Play in 3D with index " + std::to_string(chosen));
    if (!ChangeScene(driver, *hub->play3DButton, "Play in 3D")) return;

    std::optional<FlightContent> flight = SceneContent<FlightContent>::Find(runtime);
    if (!flight || !flight->controls || !flight->hubButton) {
        driver.Say("Game: no flight in this scene");
        return;
    }
    // True only if the control choice exists and is on screen; a missing part counts as not
    // asking.
    const bool choosing = flight->select && flight->select->controlContainer &&
                          flight->select->controlContainer->IsShown();
    driver.Say("Game: " +
               std::string(choosing ? "the flight asks how to look around"
                                    : "the flight does not ask how to look around") +
               (Init::I ? ", carrying index " + std::to_string(Init::I->index)
                        : std::string(", with nothing carried")));

    if (!ChangeScene(driver, *flight->hubButton, "Back")) return;
    // The hub has been loaded anew, so the content from before the trip cannot be reused.
    hub = SceneContent<LevelSelectionContent>::Find(runtime);
    if (hub) driver.Say("Hub: back on the selection, showing " + ShownCard(*hub));
}

}  // namespace silkline
