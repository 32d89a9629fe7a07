/*
 * Fires by tapping the shoot button at a steady pace and asks the game between taps whether to go
 * on: first until the lightning button can be clicked, then while the super shot lasts. Both loops
 * are also bounded by time, and a phase that fails ends the run with a line saying so. Objects are
 * tested again after frames have run, since a scene may drop them meanwhile.
 */
#include "app/autoplay/WebShooterAutoplay.h"

#include <optional>
#include <string>

#include "app/autoplay/SoundTally.h"
#include "app/autoplay/WardrobeAutoplay.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/webshooter/ButtonsScript.h"
#include "game/minigames/webshooter/VRGameScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchArea.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

namespace {

// A player taps the fire control about four times a second.
constexpr double kTapInterval = 0.25;
// Bounds on each phase, so that a scene that never gets there cannot hang the demo.
constexpr double kMaxChargeSeconds = 60.0;

// Needs both an enabled touch area and an interactable button; lacking either component counts as
// not clickable. The charging loop takes this as its sign that the gauge is full.
bool IsClickable(const ButtonsScript& button) {
    const TouchArea* area = button.Object().Find<TouchArea>();
    const Button* control = button.Object().Find<Button>();
    return area && area->IsEnabled() && control && control->IsInteractable();
}

// One tap, then the rest of the interval.
void FireOnce(AutoplayDriver& driver, SceneObject& shoot) {
    driver.Tap(shoot);
    // Leaves out one frame of 1/60 s for the tap, so 0.25 s becomes about 0.233 s and the loops'
    // `t` keeps step with the time played.
    driver.RunFor(kTapInterval - 1.0 / 60.0);
}

}  // namespace

void PlayWebShooter(AutoplayDriver& driver) {
    const std::optional<WebShooterContent> content =
        SceneContent<WebShooterContent>::Find(driver.GetRuntime());
    // The test for an empty list must stay ahead of `front()`, which is undefined on an empty
    // vector.
    if (!content || !content->game || !content->shootButton || content->superButtons.empty() ||
        !content->superButtons.front()) {
        driver.Say("Web-shooter: not in this scene");
        return;
    }
    const Ref<VRGameScript>& game = content->game;
    const Ref<SceneObject>& shoot = content->shootButton;
    const Ref<ButtonsScript>& lightning = content->superButtons.front();
    // Taken before a level is opened, so that sounds from the opening count too.
    const SoundTally before = SoundTally::Now();

    // A scene without a level selection has nothing open yet: level 1 opens as the selection
    // screen would open it.
    if (!game->activeLevel) {
        game->Open(0);
        driver.Frames(1);
    }
    const SuitDresser* hand = driver.GetRuntime().FindFirst<SuitDresser>();
    driver.Say("Web-shooter: level " + std::to_string(game->itemIndex + 1) + " open" +
               (hand ? ", " + SuitWorn(hand) : std::string()));

    int shots = 0;
    // At 0.25 s a tap, 60 s allow at most 240 webs. A gauge that is already full gives none.
    for (double t = 0.0; shoot && lightning && !IsClickable(*lightning) && t < kMaxChargeSeconds;
         t += kTapInterval) {
        FireOnce(driver, *shoot);
        ++shots;
    }
    // The loop also ends when time runs out or an object is gone, so the reason is checked here.
    if (!lightning || !IsClickable(*lightning)) {
        driver.Say("Web-shooter: the lightning gauge never filled after " + std::to_string(shots) +
                   " webs");
        return;
    }
    driver.Say("Web-shooter: " + std::to_string(shots) + " webs fired, lightning gauge full");

    driver.Tap(lightning->Object());
    if (!game || !game->IsSuper()) {
        driver.Say("Web-shooter: the lightning super shot did not start");
        return;
    }
    int superShots = 0;
    // The limit is one second past the super shot's own longest time: with 5 s it would be 6 s, or
    // 24 taps.
    for (double t = 0.0; shoot && game && game->IsSuper() && t < game->maxSuperTime + 1.0;
         t += kTapInterval) {
        FireOnce(driver, *shoot);
        ++superShots;
    }
    // The last webs finish growing and shrinking.
    driver.RunFor(0.5);
    driver.Say("Web-shooter: " + std::to_string(superShots) +
               " lightning webs fired, super shot over");

    // The label's text is preferred, as the player sees it; without a label the score is cut to a
    // whole number, 12.9 to 12.
    if (const Label* score = content->scoreLabel.Get())
        driver.Say("Web-shooter score: " + score->Text());
    else if (game)
        driver.Say("Web-shooter score: " + std::to_string(static_cast<int>(game->CurrentScore())));
    if (RewardedVideoController* economy = RewardedVideoController::Instance.Get())
        driver.Say("Currency: " + std::to_string(economy->currency));
    else
        driver.Say("Currency: no economy in this scene");
    driver.Say("Sounds played: " + SoundTally::Now().Since(before));
}

}  // namespace silkline
