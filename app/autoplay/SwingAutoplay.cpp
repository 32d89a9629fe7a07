#include "app/autoplay/SwingAutoplay.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/SwingMoves.h"
#include "app/autoplay/WardrobeAutoplay.h"
#include "platform/core/FrameTime.h"
#include "platform/physics/BoxVolume.h"
#include "platform/render/SceneFog.h"
#include "platform/screen/DeviceScreen.h"
#include "scenes/GameScene.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

namespace {

std::string Point(const Vector3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

std::string Fog() {
    const SceneFog& fog = SceneFog::Current();
    char text[96];
    std::snprintf(text, sizeof text, "density %.4f, colour (%.2f, %.2f, %.2f)", fog.density,
                  fog.colour.r, fog.colour.g, fog.colour.b);
    return text;
}

std::string Balance(const SwingContent& swing) {
    return swing.launcher->economy ? std::to_string(swing.launcher->economy->currency) : "-";
}

// Fires at `target` and reports where the web struck and where the pull ended.
void SwingTo(AutoplayDriver& driver, SwingMoves& moves, const char* what, const Vector3& target) {
    const SwingContent& swing = moves.Content();
    moves.LookAt(target);
    moves.Fire();
    if (!swing.spider->IsFlying()) {
        driver.Say("  The web at the " + std::string(what) + " found nothing");
        return;
    }
    driver.Say("  Web at the " + std::string(what) + " struck " + Point(swing.web->to));
    moves.WaitForPull();
    const Vector3 end = swing.player->Position();
    // A moment later the player clings where the pull left it, or stands on the ground below.
    driver.Frames(20);
    driver.Say("  Pull ended at " + Point(end) + "; " +
               (swing.walker->IsGrounded() ? "standing at " : "clinging at ") +
               Point(swing.player->Position()));
}

}  // namespace

void PlaySwing(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    // "game" is a landscape scene: the screen turns first, as the buttons that load it turn it.
    DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
    LoadAndWait(driver, kGameScene);
    const std::optional<SwingContent> found = SceneContent<SwingContent>::Find(runtime);
    // The flight opens on its carousel, or, for a player who chose an airliner in the hub, on
    // its control choice: the way in is on both.
    Ref<SceneObject> entry;
    if (found) {
        for (const Ref<SceneObject>& way : {found->carouselEntry, found->controlChoiceEntry}) {
            if (way && way->IsShown()) entry = way;
        }
    }
    if (!entry) {
        driver.Say("The web swing is not on the flight's screens");
        return;
    }
    const SwingContent swing = *found;
    driver.Say("Web swing, from the flight's " +
               std::string(entry == swing.carouselEntry ? "carousel" : "control choice"));
    driver.Tap(*entry);
    driver.Tap(*swing.touchButton);
    driver.Frames(2);
    driver.Say("  Balance " + Balance(swing) + "; fog " + Fog());
    SwingMoves moves(driver, swing);

    // Up to a tower's face, two metres clear of it, then down to the road to walk again.
    const Vector3 face(9.0f, 10.0f, -84.0f);
    SwingTo(driver, moves, "tower", face);
    SwingTo(driver, moves, "road", {0.0f, 0.02f, -70.0f});

    // The bandit on the corner.
    const Ref<Bandit>& bandit = swing.city.streetBandit;
    moves.LookAt(bandit->Object().Position() + Vector3(0.0f, 0.2f, 0.0f));
    const int32_t before = swing.launcher->economy ? swing.launcher->economy->currency : 0;
    moves.Fire();
    driver.Frames(3);
    const int32_t after = swing.launcher->economy ? swing.launcher->economy->currency : 0;
    driver.Say("  Caught " + bandit->Object().Name() + " (" + bandit->Anim->CurrentState() +
               "): +" + std::to_string(after - before) + ", balance " + Balance(swing));
    driver.RunFor(1.2);

    // North up the road, through the haze, into the crates.
    moves.LookAt({0.0f, 1.6f, 0.0f});
    const Ref<FogTrigger>& haze = swing.city.hazeZone;
    const bool entered =
        moves.Walk(1.0f, 15.0, [&] { return FogTrigger::activeTrigger.Get() == haze.Get(); });
    driver.Say(entered ? "  Into the " + haze->Object().Name() + " at " +
                             Point(swing.player->Position()) + ": fog " + Fog()
                       : "  The haze was never reached");
    Ref<SceneObject> crate(swing.city.roadCrate->Object());
    SimulatedBody* body = crate->Find<SimulatedBody>();
    const bool released =
        moves.Walk(1.0f, 15.0, [&] { return !crate || (body && !body->kinematic); });
    driver.Say("  Fog " + Fog() + (haze->isColorChange ? ", still fading" : ", settled"));
    if (released) {
        moves.Walk(1.0f, 1.5, [] { return false; });
        driver.Say("  Knocked the crates at " + Point(crate ? crate->Position() : Vector3()));
        driver.RunFor(5.2);
        driver.Say(crate ? "  The crate is still there" : "  Five seconds on, the crate is gone");
    } else {
        driver.Say("  The crates were never reached");
    }
    driver.Say("  Fog " + Fog());
    driver.Say("  Balance " + Balance(swing));
    driver.Say("  " + SuitWorn(swing.suit.Get()));
}

}  // namespace silkline
