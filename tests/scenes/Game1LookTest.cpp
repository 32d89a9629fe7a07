
/*
 * Loads "game 1" into a portrait window and checks what a player would see and could touch there:
 * the camera and the haze, webs in flight, dialogs with their shade, and the reach of the buttons.
 * SetUp keeps the four content structs, through which the tests name controls. A touch starts at a
 * control's own centre, asks a freshly built layout what lies there and taps that, so a covered
 * control makes the touch fail instead of being tapped through. Effects appear as frames are
 * stepped, hence the frames between a touch and its checks.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/minigames/webshooter/Bullet.h"
#include "game/minigames/webshooter/LevelCameraRig.h"
#include "game/minigames/webshooter/WebFlight.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/SceneFog.h"
#include "platform/render/ViewCamera.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Sprite.h"
#include "scenes/Game1Scene.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "scenes/shared/SceneContent.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// "game 1" as the window shows it, touched where a player's finger would land: every touch goes
// through the canvas layout that the window host uses, so what is covered stays untouched.
class Game1LookTest : public PlatformTest {
protected:
    // The same two numbers size the device screen and each layout built below, so centres and hit
    // tests share one pixel grid.
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        DeviceScreen::Current().SetSize(kWidth, kHeight);
        RegisterGame1Scene(runtime());
        runtime().LoadScene(kGame1Scene);
        Step();
        // Find gives an empty optional until the content is built, and these are dereferenced
        // unchecked, so the load and the step must come first.
        hub = *SceneContent<LevelSelectionContent>::Find(runtime());
        shooter = *SceneContent<WebShooterContent>::Find(runtime());
        economy = *SceneContent<EconomyContent>::Find(runtime());
        ads = *SceneContent<AdsContent>::Find(runtime());
    }
    // The pixel of the window at the middle of a control.
    std::pair<float, float> CentreOf(const SceneObject& control) {
        CanvasLayout layout = CanvasLayout::Build(runtime(), kWidth, kHeight);
        for (const auto& item : layout.Items()) {
            // Matched by address, so two controls with the same name cannot be mixed up.
            if (item.object.Get() == &control) return {item.centreX, item.centreY};
        }
        // ADD_FAILURE records the failure but does not leave the function, so a point outside the
        // window is still returned.
        ADD_FAILURE() << control.Name() << " is not on screen";
        return {-1.0f, -1.0f};
    }
    // What a finger at the middle of the control reaches.
    SceneObject* Reaches(const SceneObject& control) {
        auto [x, y] = CentreOf(control);
        // Built anew on each call, because an earlier touch or frame may have shown, hidden or
        // moved controls.
        return CanvasLayout::Build(runtime(), kWidth, kHeight).TouchTarget(x, y).Get();
    }
    // A finger on the control, as the window delivers it; false when something else took it.
    bool Touch(const Ref<SceneObject>& control) {
        SceneObject* target = Reaches(*control);
        // The tap goes to whatever took the finger, even if that is not the control asked for;
        // with nothing there, only the frame passes.
        if (target) runtime().Tap(*target);
        Step();
        return target == control.Get();
    }
    ViewCamera& Camera() { return *runtime().FindFirst<ViewCamera>(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }

    LevelSelectionContent hub;
    WebShooterContent shooter;
    EconomyContent economy;
    AdsContent ads;
};

TEST_F(Game1LookTest, TheHubPreviewsTheChosenLevelAndTheGameStandsInTheOpenOne) {
    ASSERT_EQ(runtime().FindAll<ViewCamera>().size(), 1u);
    Frames(30);
    // The camera is expected 1.6 units above the level's own position: a level at height 0 puts it
    // at 1.6, give or take 0.05.
    const Vector3 first = shooter.levels[0]->Position() + Vector3(0.0f, 1.6f, 0.0f);
    EXPECT_LT(Vector3::Distance(Camera().Object().Position(), first), 0.05f);
    // Copied as a number, since the current fog changes with the level.
    const float firstFog = SceneFog::Current().density;

    // Only the carousel is touched here, so the camera and the haze must follow the choice before
    // any game starts.
    ASSERT_TRUE(Touch(hub.rightButton));
    Frames(60);
    const Vector3 second = shooter.levels[1]->Position() + Vector3(0.0f, 1.6f, 0.0f);
    EXPECT_LT(Vector3::Distance(Camera().Object().Position(), second), 0.05f);
    EXPECT_NE(SceneFog::Current().density, firstFog) << "each level has its own haze";

    // "Play" on a locked level asks for its video instead of starting the game.
    hub.levels[1].item->Unlock();  // as its video would
    ASSERT_TRUE(Touch(hub.playButton));
    Frames(60);
    EXPECT_TRUE(shooter.ui->IsShown());
    EXPECT_EQ(shooter.game->activeLevel, shooter.levels[1]);
    EXPECT_LT(Vector3::Distance(Camera().Object().Position(), second), 0.05f);
}

TEST_F(Game1LookTest, AWebFliesOffIntoTheLevelOnItsOwnMaterialAndIsGone) {
    ASSERT_TRUE(Touch(hub.playButton));
    ASSERT_TRUE(Touch(shooter.shootButton));
    SceneObject* spawn = shooter.levels[0]->FindChild("Web spawn");
    ASSERT_TRUE(spawn);
    ASSERT_EQ(spawn->ChildCount(), 1u);
    // A Ref turns false once its object is destroyed, which the last checks rely on.
    Ref<SceneObject> web(spawn->Child(0));
    Frames(1);
    ASSERT_TRUE(web->Find<WebFlight>());
    MeshDrawable* quad = web->Find<MeshDrawable>();
    ASSERT_TRUE(quad);
    // Local to the spawn point, so the distance does not depend on where the level stands.
    const float startZ = web->LocalPosition().z;
    Frames(9);
    ASSERT_TRUE(web);
    EXPECT_GT(web->LocalPosition().z, startZ + 2.0f) << "it flies away from the player";
    EXPECT_EQ(web->Find<Bullet>()->state, 2);
    EXPECT_LT(quad->SharedMaterial(0)->colour.a, 1.0f) << "it fades as its picture empties";
    // Another web's look is untouched by this one's fading.
    ASSERT_TRUE(Touch(shooter.shootButton));
    Frames(1);
    // A new web is expected as the last child, whether or not the first one is still there.
    Ref<SceneObject> next(spawn->Child(spawn->ChildCount() - 1));
    // If both webs shared one material, this one would start with the first one's lowered alpha.
    EXPECT_EQ(next->Find<MeshDrawable>()->SharedMaterial(0)->colour.a, 1.0f);
    // The second web has then had 1 + 1 + 20 = 22 frames since its shot, counting the one inside
    // Touch, so a web must be gone within that time.
    Frames(20);
    EXPECT_FALSE(web);
    EXPECT_FALSE(next);
}

TEST_F(Game1LookTest, ADialogShadesTheScreenAndKeepsTouchesFromWhatLiesBelow) {
    ASSERT_TRUE(Touch(hub.rightButton));
    Frames(1);
    const LevelSelectionContent::Level& tile = hub.levels[1];
    ASSERT_TRUE(tile.lock->IsShown());
    ASSERT_TRUE(Touch(tile.lock));
    Frames(1);
    ASSERT_TRUE(economy.simpleLockDialog->IsShown());
    // The play button lies outside the dialog, under its shade.
    EXPECT_EQ(Reaches(*hub.playButton), nullptr);
    // The dialog's own button stays in reach, so the shade must lie beneath it.
    EXPECT_EQ(Reaches(*economy.simpleLockClose), economy.simpleLockClose.Get());
    ASSERT_TRUE(Touch(economy.simpleLockClose));
    Frames(1);
    EXPECT_FALSE(economy.simpleLockDialog->IsShown());
    EXPECT_EQ(Reaches(*hub.playButton), hub.playButton.Get());
}

TEST_F(Game1LookTest, TheFeaturedPanelDimsTheHubAndKeepsItsTouches) {
    ASSERT_TRUE(Touch(economy.showcaseOpen));
    Frames(1);
    ASSERT_TRUE(economy.showcase->IsShown());
    // Another control of the panel may lie at the same point, so the check asks only that the
    // covered control is not the one reached.
    for (const Ref<SceneObject>& control : {hub.playButton, hub.rightButton, economy.showcaseOpen,
                                            ads.noAdsButton, economy.shopTiles[0].lock})
        EXPECT_NE(Reaches(*control), control.Get()) << control->Name() << " lies under the shade";
    for (const Ref<SceneObject>& control :
         {economy.showcaseUnlock, economy.showcaseNext, economy.showcaseClose})
        EXPECT_EQ(Reaches(*control), control.Get()) << control->Name();
    // The dialog it opens comes over it.
    ASSERT_TRUE(Touch(economy.showcaseUnlock));
    Frames(1);
    EXPECT_EQ(Reaches(*economy.simpleLockClose), economy.simpleLockClose.Get());
    // The dialog has to close first: while it lies on top, the touch on the panel's close button
    // would not arrive.
    ASSERT_TRUE(Touch(economy.simpleLockClose));
    ASSERT_TRUE(Touch(economy.showcaseClose));
    Frames(1);
    EXPECT_EQ(Reaches(*hub.playButton), hub.playButton.Get());
}

TEST_F(Game1LookTest, EveryControlOfTheHubAndTheGameIsReachableWhereItIsDrawn) {
    // The hub: its own controls, the economy's front page, the balance's neighbours.
    for (const Ref<SceneObject>& control :
         {hub.leftButton, hub.rightButton, hub.playButton, hub.play3DButton,
          economy.freeReward.control, economy.videoReward.control, economy.showcaseOpen,
          ads.noAdsButton, economy.shopTiles[0].lock}) {
        ASSERT_TRUE(control);
        EXPECT_EQ(Reaches(*control), control.Get()) << control->Name();
    }
    ASSERT_TRUE(Touch(hub.playButton));
    EXPECT_EQ(Reaches(*shooter.shootButton), shooter.shootButton.Get());
    EXPECT_EQ(Reaches(*hub.backButton), hub.backButton.Get());
}

TEST_F(Game1LookTest, TheSuperShotFlashLetsTheFireButtonWork) {
    ASSERT_TRUE(Touch(hub.playButton));
    // Charge the lightning gauge by firing four times a second.
    ButtonsScript& lightning = *shooter.superButtons.front();
    // Each round takes 1 + 14 = 15 frames, so the limit of 100 shots is 1500 frames. The gauge's
    // button must be in the layout even while uncharged, as CentreOf records a failure for a
    // control it cannot find.
    for (int i = 0; i < 100 && Reaches(lightning.Object()) != &lightning.Object(); ++i) {
        Touch(shooter.shootButton);
        Frames(14);
    }
    // The loop also ends when the shots run out, so the charge is checked again.
    ASSERT_EQ(Reaches(lightning.Object()), &lightning.Object()) << "the gauge never charged";
    ASSERT_TRUE(Touch(Ref<SceneObject>(lightning.Object())));
    ASSERT_TRUE(shooter.game->IsSuper());
    ASSERT_TRUE(shooter.screenAnimations.front()->IsShown());
    // The flash is still on show, so this passes only if the finger goes through it to the button.
    EXPECT_TRUE(Touch(shooter.shootButton));
}

}  // namespace
}  // namespace silkline::testing
