/*
 * Drives the web-shooter controller through the scene of WebShooterTest and checks what a shot
 * does to score, currency, sounds and webs, and how a super shot starts, runs and ends. Opening a
 * level picks the shooter that later shots go to, and a super shot swaps that shooter's template,
 * the points, the charge rate, the screen animation and the looped sound until its timer runs out.
 * Timer checks count frames of 1/8 s, and the gauge step comes before the controller in each of
 * them.
 */
#include "game/minigames/webshooter/VRGameScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/VRSelectScript.h"
#include "platform/screen/DeviceScreen.h"
#include "tests/game/minigames/webshooter/WebShooterTest.h"

namespace silkline::testing {
namespace {

class VRGameScriptTest : public WebShooterTest {
protected:
    // A button reacts only when both its TouchArea and its Button are on. The gauge step can
    // switch off the first and leave the second, so both are read.
    bool Clickable(int button) const { return TouchOn(button) && Interactable(button); }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& screen : screens)
            shown.push_back(screen->IsShownSelf());
        return shown;
    }
    // The template sits on the open level's shooter, so this needs a level to be open.
    const Template& CurrentTemplate() const { return game->currentShoot->bulletTemplate; }
};

TEST_F(VRGameScriptTest, NothingIsFiredOrEarnedBeforeALevelIsOpenAndBadIndexesAreIgnored) {
    Build();
    EXPECT_EQ(VRGameScript::Instance.Get(), game.Get());
    EXPECT_EQ(DeviceScreen::Current().SleepTimeout(), DeviceScreen::kNeverSleep);
    // An unusual time scale makes it visible if a rejected index still resets the clock. The first
    // valid Open below puts it back to 1.
    runtime().SetTimeScale(0.5f);
    // The scene has two levels, so 2 is the first index past the end.
    for (int bad : {-1, 2, 1000})
        game->Open(bad);
    EXPECT_FALSE(game->activeLevel);
    EXPECT_FLOAT_EQ(runtime().TimeScale(), 0.5f);

    // Without an open level there is no shooter, and a shot must then give neither points nor
    // currency.
    Fire();
    game->WebShoot(0);
    Step();
    EXPECT_EQ(game->CurrentScore(), 0.0f);
    EXPECT_EQ(economy->currency, 10);
    EXPECT_TRUE(silent().Plays().empty());
    EXPECT_EQ(runtime().FindObject("web"), nullptr);

    game->Open(1);
    EXPECT_EQ(game->itemIndex, 1);
    EXPECT_FLOAT_EQ(runtime().TimeScale(), 1.0f);
    EXPECT_EQ(game->activeLevel, levels[1]);
    EXPECT_EQ(game->currentShoot.Get(), levels[1]->Find<WebShoot>());
    game->Open(0);
    EXPECT_TRUE(levels[0]->IsShown());
    EXPECT_TRUE(levels[1]->IsShown()) << "a level opened before stays shown";

    // Out of the item sounds: nothing at all, quietly.
    for (int bad : {-1, 4})
        game->WebShoot(bad);
    EXPECT_TRUE(silent().Plays().empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(VRGameScriptTest, AnEmptyLevelSlotStillRestartsGameTimeButNothingFiresIntoAnotherLevel) {
    Build();
    game->levels.emplace_back();  // a slot the designer left empty
    game->Open(0);
    runtime().SetTimeScale(0.0f);
    game->Open(2);
    EXPECT_EQ(game->itemIndex, 2);
    EXPECT_FLOAT_EQ(runtime().TimeScale(), 1.0f);
    EXPECT_FALSE(game->activeLevel);
    EXPECT_FALSE(game->currentShoot);
    EXPECT_TRUE(levels[0]->IsShown()) << "the level opened before stays shown";

    // Level 0 is still on show, but the empty slot cleared currentShoot. If the old shooter were
    // kept, this shot would put a web into level 0 and pay for it.
    Fire();
    EXPECT_TRUE(Webs(0).empty());
    EXPECT_EQ(game->CurrentScore(), 0.0f);
    EXPECT_EQ(economy->currency, 10);
    EXPECT_TRUE(silent().Plays().empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(VRGameScriptTest, TwoShotsScoreByTheKindOfWebAndEachPaysExactlyOne) {
    struct Case {
        const char* name;
        // Starts the super shot for the case, or is null for the plain web.
        void (VRGameScript::*start)();
        float score;
        const char* label;
        const char* web;
        const char* loop;
    };
    // Scores are for two shots, at 1, 1.25, 1.5 and 2 points each. The label shows whole points,
    // so 2.5 appears as 2.
    const Case cases[] = {
        {"default", nullptr, 2.0f, "2", "web", ""},
        {"lightning", &VRGameScript::LightingWebShoot, 2.5f, "2", "lightning web", "lightning"},
        {"acid", &VRGameScript::AcidWebShoot, 3.0f, "3", "acid web", "acid"},
        {"fire", &VRGameScript::FireWebShoot, 4.0f, "4", "fire web", "fire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        game->Open(0);
        Step();
        if (c.start) (game.Get()->*c.start)();
        Fire();
        Fire();
        Step();
        EXPECT_FLOAT_EQ(game->CurrentScore(), c.score);
        EXPECT_EQ(scoreLabel->Text(), c.label);
        // Only one frame has passed since the shots, so both webs are far from their 15th update
        // and still listed.
        EXPECT_EQ(Webs(), (std::vector<std::string>{c.web, c.web}));
        EXPECT_EQ(economy->currency, 12) << "one unit per shot, whatever the web";
        EXPECT_EQ(store().GetInt("shopcurrency"), 12);
        EXPECT_EQ(currencyLabel->Text(), "12");
        EXPECT_EQ(loopChannel->IsPlaying() ? loopChannel->Clip()->Name() : "", c.loop);
    }
}

TEST_F(VRGameScriptTest, AShotAtTheTopOfTheBalanceKeepsItThere) {
    // One below the largest int32_t: the first shot reaches the limit and the second must stay
    // there instead of wrapping to a negative balance.
    Build({.startingBalance = 2147483646});
    game->Open(0);
    Fire();
    Fire();
    EXPECT_EQ(economy->currency, 2147483647);
    EXPECT_EQ(store().GetInt("shopcurrency"), 2147483647);
    EXPECT_EQ(currencyLabel->Text(), "2147483647");
    EXPECT_FLOAT_EQ(game->CurrentScore(), 2.0f) << "the shot still scores";
}

TEST_F(VRGameScriptTest, AShotPlaysItsItemSoundThenTheScreenSoundAndFiresOneWebAtTheSpawnPoint) {
    Build();
    game->Open(0);
    Fire();
    EXPECT_EQ(silent().PlayedClips(), (std::vector<std::string>{"shot", "screen"}));
    EXPECT_EQ(silent().Plays()[0].source, "OneShotObject_shot");
    Ref<SceneObject> web = levels[0]->Find<WebShoot>()->newBullet;
    ASSERT_TRUE(web);
    SceneObject& spawn = levels[0]->Child(0);
    EXPECT_EQ(web->Parent().Get(), &spawn);
    EXPECT_EQ(web->LocalPosition(), Vector3());
    EXPECT_EQ(web->LocalScale(), Vector3::One());
    // The level stands at (10, 0, 0) and the spawn point at (1, 2, 3) inside it, which gives (11,
    // 2, 3) in the world.
    EXPECT_EQ(web->Position(), Vector3(11.0f, 2.0f, 3.0f));
    // State 1 is the growing state, so the web starts its life as soon as it is fired.
    EXPECT_EQ(web->Find<Bullet>()->state, 1);

    // Without the first item sound a shot plays only the screen sound and still fires.
    Restart();
    Build({.withFirstItemSound = false});
    game->Open(0);
    Fire();
    EXPECT_EQ(silent().PlayedClips(), std::vector<std::string>{"screen"});
    EXPECT_EQ(Webs().size(), 1u);
    EXPECT_EQ(game->CurrentScore(), 1.0f);
    EXPECT_EQ(economy->currency, 11);
}

TEST_F(VRGameScriptTest, ASuperShotFromClickToEndAndTheFrameAfter) {
    Build();
    game->Open(0);
    // Fire four times a second until the lightning gauge is full and clickable.
    int frame = 0;
    // A shot every second frame keeps the one-second window open throughout. Lightning needs 32
    // charging frames for its 4 s, so the limit of 100 only ends the loop if charging fails.
    for (; frame < 100 && !Clickable(0); ++frame) {
        if (frame % 2 == 0) Fire();
        Step();
    }
    ASSERT_TRUE(Clickable(0));
    EXPECT_TRUE(Clickable(1)) << "acid filled first";
    // The fire gauge needs 100 s, so it is nowhere near full.
    EXPECT_FALSE(Clickable(2));

    Tap(buttons[0]->Object());
    ASSERT_TRUE(game->IsSuper());
    EXPECT_TRUE(game->isBlocked);
    EXPECT_FLOAT_EQ(game->currentRate, 0.5f) << "the clicked button's maxRate";
    // One frame at half rate gives 0.5 * 0.125 / 4 = 0.015625. Any charge left from before the
    // click would make this larger.
    EXPECT_FLOAT_EQ(Fill(0), 0.5f * kDt / kMaxTime[0]) << "emptied, then charged at half rate";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(TouchOn(i) || Interactable(i)) << "button " << i;
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(game->screenAnim, screens[0]);
    EXPECT_TRUE(loopChannel->IsPlaying());
    EXPECT_EQ(loopChannel->Clip()->Name(), "lightning");
    EXPECT_EQ(CurrentTemplate(), game->templatesForWebShoot[1]);

    // The super shot lasts 40 frames of 1/8 s, the click's frame included.
    const float scoreBefore = game->CurrentScore();
    const float fireGauge = Fill(2);
    int shots = 0;
    // With the click's frame these make 39 of the 40 frames, so the super shot must still be on
    // after the last one. The 19 shots also keep the charge window open.
    for (int i = 0; i < 38; ++i) {
        if (i % 2 == 0) {
            Fire();
            ++shots;
        }
        Step();
        ASSERT_TRUE(game->IsSuper()) << "frame " << i;
        for (int b = 0; b < 3; ++b)
            ASSERT_FALSE(TouchOn(b) || Interactable(b)) << "button " << b << ", frame " << i;
    }
    EXPECT_EQ(Fill(1), 1.0f) << "a full gauge stays full and unclickable";
    // 38 * 0.5 * 0.125 / 100 = 0.02375, so the clicked button's rate holds for the other gauges
    // too.
    EXPECT_NEAR(Fill(2) - fireGauge, 38 * 0.5 * kDt / kMaxTime[2], 1e-5) << "at half rate";
    EXPECT_FLOAT_EQ(game->CurrentScore() - scoreBefore, 1.25f * static_cast<float>(shots));
    EXPECT_EQ(Webs().back(), "lightning web");

    // The 40th frame, where 40 * 1/8 reaches the 5 s of maxSuperTime. The press keeps the window
    // open past the end, which the checks of the following frame rely on.
    Fire();
    Step();
    EXPECT_FALSE(game->IsSuper());
    EXPECT_FALSE(game->isBlocked);
    EXPECT_FLOAT_EQ(game->currentRate, 1.0f);
    EXPECT_FLOAT_EQ(game->PointsPerShot(), 1.0f);
    EXPECT_EQ(CurrentTemplate(), game->templatesForWebShoot[0]);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(game->screenAnim);
    EXPECT_FALSE(loopChannel->IsPlaying());
    // The controller runs after the gauge step, so its switching on of all three buttons stands at
    // the end of this frame even for gauges that are not full.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Clickable(i)) << "every button comes back, button " << i;

    // From the next frame the gauge step rules again.
    Fire();
    Step();
    EXPECT_TRUE(Clickable(1)) << "full, window open";
    EXPECT_FALSE(TouchOn(0) || Interactable(0)) << "not full";
    EXPECT_FALSE(TouchOn(2) || Interactable(2));
    // Ten frames are 1.25 s without a press, longer than the one-second window.
    Steps(10);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(TouchOn(i)) << "window closed, button " << i;
    EXPECT_EQ(silent().PlayedClips().back(), "screen");
}

TEST_F(VRGameScriptTest, AtTimeScaleZeroGaugesWindowAndSuperTimerStandStillButWebsMoveOn) {
    Build();
    game->Open(0);
    Fire();
    Steps(3);
    game->LightingWebShoot();
    // Uses up the first of the super shot's 40 frames and leaves 39 for after the pause.
    Step();
    const float gauges[3] = {Fill(0), Fill(1), Fill(2)};
    Ref<SceneObject> firstWeb = levels[0]->Find<WebShoot>()->newBullet;

    runtime().SetTimeScale(0.0f);
    Fire();
    Ref<SceneObject> pausedWeb = levels[0]->Find<WebShoot>()->newBullet;
    // The shot's press must not add charge either, while its web grows by 0.15 in each of these
    // frames.
    Steps(5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Fill(i), gauges[i]) << "button " << i;
    EXPECT_NEAR(pausedWeb->Find<Sprite>()->FillAmount(), 5 * 0.15f, 1e-5f);
    // 45 paused frames in all, more than the 40 a running super shot would last.
    Steps(40);
    EXPECT_TRUE(game->IsSuper()) << "40 frames, but no game time";
    EXPECT_FALSE(firstWeb);
    EXPECT_FALSE(pausedWeb) << "webs live 15 frames at any time scale";

    // Game time runs on where it stopped: the window is still open (the last press was no game
    // time ago) and the super shot has its 39 frames left.
    runtime().SetTimeScale(1.0f);
    Step();
    EXPECT_GT(Fill(2), gauges[2]);
    // With the step above, 38 of the remaining 39 frames are spent, so the next step is the one
    // that ends the super shot.
    Steps(37);
    EXPECT_TRUE(game->IsSuper());
    Step();
    EXPECT_FALSE(game->IsSuper());
}

TEST_F(VRGameScriptTest, AMissingScreenAnimationLeavesTheScreenAsItWasAndTheSuperShotRuns) {
    Build({.withAcidScreen = false});
    game->Open(0);
    game->LightingWebShoot();
    // Moves the animation off its first frame, so that a restart can be told from an animation
    // left running.
    Steps(5);
    SpriteAnimation& lightning = *screens[0]->Find<SpriteAnimation>();
    EXPECT_GT(lightning.CurrentFrame(), 0u);
    // Only the picture is missing: points and template change to acid while the lightning screen
    // stays up.
    game->AcidWebShoot();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(game->screenAnim, screens[0]);
    EXPECT_TRUE(game->IsSuper());
    EXPECT_FLOAT_EQ(game->PointsPerShot(), 1.5f);
    EXPECT_EQ(CurrentTemplate(), game->templatesForWebShoot[2]);

    // A screen that is there starts its animation over.
    game->LightingWebShoot();
    EXPECT_EQ(lightning.CurrentFrame(), 0u);
    EXPECT_TRUE(screens[0]->IsShownSelf());
}

// The level selection reaches the web-shooter as the game whose levels it opens: "Play" opens
// the level on show, here, and sets the clock running.
TEST_F(VRGameScriptTest, TheLevelSelectionOpensTheLevelOnShowHere) {
    Build();
    // A stopped clock shows that opening the level through the selection also restarts game time.
    runtime().SetTimeScale(0.0f);
    // Hidden while its cards are given, so that it counts them when it is created.
    SceneObject& hub = runtime().CreateObject("Level selection");
    hub.Hide();
    VRSelectScript& selection = hub.Add<VRSelectScript>();
    for (int i = 0; i < 2; ++i)
        selection.items.emplace_back(runtime().CreateObject("Card", &hub));
    hub.Show();
    // The first card is on show at the start, so one switch to the right leads to index 1 and so
    // to levels[1].
    selection.SwitchRight();
    selection.Load();
    EXPECT_EQ(game->activeLevel, levels[1]);
    EXPECT_FLOAT_EQ(runtime().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace silkline::testing
