/*
 * Takes a flight game through its states, from the pause at the start over selection and a timed
 * flight to the end and the reload, and checks the carousel that chooses the item. The fixtures
 * build the scene and step once so that its components have started; TakeOff then brings a test
 * straight into the flight. While flying, gameTime is measured against timeNewPhase, and each time
 * passed moves gamePhase on and sets off that phase's effects. The frame time scale is shared by
 * the whole scene: opening an item sets it to 1, and the end of the game sets it back to 0.
 */
#include "game/minigames/flight/DD_Game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/Init.h"
#include "game/presentation/LoadingScreen.h"
#include "platform/screen/DeviceScreen.h"
#include "tests/game/minigames/flight/FlightTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Mode = TypeOfManagementControl;

class DD_GameTest : public FlightTest {
protected:
    DD_GameTest() {
        Build();
        Step();
    }
    // The end of the countdown is read from what it leaves behind: the canvas hidden and the move
    // button shown. Tests hide the button beforehand, so that it can only be visible again through
    // the countdown.
    bool CountdownOver() const {
        return !controls->cardboardCanvas.IsShownSelf() &&
               controls->cardboardMoveButton.IsShownSelf();
    }
};

TEST_F(DD_GameTest, TheSceneStartsStillAndOpeningAnItemSetsTheClockGoing) {
    EXPECT_EQ(game->gameState, GameState::Pause);
    EXPECT_EQ(FrameTime::Scale(), 0.0f);
    EXPECT_EQ(DeviceScreen::Current().SleepTimeout(), DeviceScreen::kNeverSleep);

    game->GameInitialization();
    EXPECT_EQ(game->gameState, GameState::Select);
    game->Open(2);
    EXPECT_EQ(game->gameState, GameState::Selected);
    EXPECT_EQ(game->gameItemIndex, 2);
    EXPECT_EQ(item->SharedMaterial(0)->mainTexture, textures[2]);
    EXPECT_TRUE(item->OwnsMaterial(0)) << "the item's own material, not one it shares";
    EXPECT_EQ(FrameTime::Scale(), 1.0f);
}

TEST_F(DD_GameTest, OutsideTheViewerTheCountdownIsOverAtOnceAndStartGameChangesNothing) {
    controls->manager.typeManagementControl = Mode::Touch;
    controls->cardboardMoveButton.Hide();
    game->GameInitialization();
    game->Open(0);
    EXPECT_EQ(game->TimeLeftToStart(), 0.0f);
    // Two frames give a countdown at 0 the chance to act. Outside Cardboard mode it must leave
    // both the canvas and the button as they were.
    Step();
    Step();
    EXPECT_EQ(game->gameState, GameState::Selected);
    EXPECT_TRUE(controls->cardboardCanvas.IsShownSelf());
    EXPECT_FALSE(controls->cardboardMoveButton.IsShownSelf());
    EXPECT_EQ(game->gameTime, 0.0f);
}

TEST_F(DD_GameTest, InTheViewerTheLookMustLastWithoutABreak) {
    controls->manager.typeManagementControl = Mode::Cardboard;
    controls->cardboardMoveButton.Hide();
    game->GameInitialization();
    game->Open(0);
    EXPECT_EQ(game->TimeLeftToStart(), 3.0f);

    game->EnebleTimer();
    RunFor(2.0);
    EXPECT_FALSE(CountdownOver());
    // Looking away discards the 2 s already counted. Without that, the 2.875 s that follow would
    // be more than enough.
    game->DisableTimer();
    Step();  // one frame away
    EXPECT_EQ(game->TimeLeftToStart(), 3.0f);
    game->EnebleTimer();
    RunFor(2.875);
    EXPECT_FALSE(CountdownOver()) << "three more seconds are needed, not one";
    Step();  // 3 s of looking: the count reaches 0
    // Reaching 0 and acting on it are separate frames, so the controls change one step after the
    // count has run out.
    EXPECT_FALSE(CountdownOver());
    Step();
    EXPECT_TRUE(CountdownOver());
    EXPECT_EQ(game->gameState, GameState::Selected) << "only the wiring takes off";
}

TEST_F(DD_GameTest, ThePhasesFollowTheTweenAndTheCrashSound) {
    TakeOff(Mode::Touch);
    EXPECT_THAT(game->timeNewPhase, ElementsAre(3.0f, 5.0f, 6.0f, 8.0f, 10.0f, 14.0f));

    std::vector<float> began;
    float overAt = 0.0f;
    for (int frame = 0; frame < 200 && game->gameState == GameState::Starded; ++frame) {
        // Remembered before the step, so that a change shows in which frame the phase began.
        const int32_t phase = game->gamePhase;
        Step();
        if (game->gamePhase != phase) began.push_back(game->gameTime);
        if (game->gameState == GameState::Ended) overAt = game->gameTime;
    }
    // Each begins in the first frame past its time.
    EXPECT_THAT(began, ElementsAre(3.125f, 5.125f, 6.125f, 8.125f, 10.125f));
    EXPECT_EQ(overAt, 14.125f);
}

TEST_F(DD_GameTest, EachPhaseHasItsEffectsInOrder) {
    TakeOff(Mode::Touch);
    controls->touchCanvas.Show();
    // Stops in the very frame that enters the phase, so the checks see its effects before later
    // frames change them.
    auto reach = [this](int32_t phase) {
        while (game->gamePhase < phase)
            Step();
    };
    // Emptied before every phase, so that Played lists only what that phase has started.
    silent().ClearRecord();
    reach(1);
    EXPECT_TRUE(effects1->IsShownSelf());
    EXPECT_FALSE(effects2->IsShownSelf());
    EXPECT_THAT(Played(), ElementsAre("explosion", "airplane"));
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_GT(rig->LocalPosition().y, 0.0f) << "the first set: straight up";
    EXPECT_NEAR(rig->LocalPosition().x, 0.0f, 1e-6f);

    silent().ClearRecord();
    reach(2);
    EXPECT_THAT(Played(), ElementsAre("scream", "scream loop"));
    // The second shake replaces the first with another angle, so the displacement now has a part
    // along x, where the first had none.
    EXPECT_GT(rig->LocalPosition().x, 0.0f) << "the camera shake's own set: along x";

    silent().ClearRecord();
    reach(3);
    EXPECT_TRUE(effects2->IsShownSelf());
    EXPECT_THAT(Played(), ElementsAre("explosion"));

    silent().ClearRecord();
    reach(4);
    EXPECT_THAT(Played(), ElementsAre("scream"));
    // Both explosions have finished by now and no longer count.
    EXPECT_EQ(silent().PlayingCount(), 3u) << "airplane and scream loops, and the scream";

    silent().ClearRecord();
    reach(5);
    EXPECT_THAT(Played(), ElementsAre("crash"));
    EXPECT_TRUE(black->IsShownSelf());
    EXPECT_FALSE(controls->touchCanvas.IsShownSelf());
    EXPECT_EQ(silent().PlayingCount(), 1u) << "only the crash: both loops stopped";
}

TEST_F(DD_GameTest, OutsideTouchModeTheCrashLeavesTheTouchCanvas) {
    TakeOff(Mode::Gyroscope);
    controls->touchCanvas.Show();
    while (game->gamePhase < 5)
        Step();
    // The crash hides this canvas only in Touch mode; here it was shown by hand and has to stay.
    EXPECT_TRUE(controls->touchCanvas.IsShownSelf());
}

TEST_F(DD_GameTest, ALongFrameEntersOnlyOnePhase) {
    TakeOff(Mode::Touch);
    // This one frame passes both 3 and 5, yet only the first phase begins. The next short frame
    // catches up with the second, and the third finds nothing due, since 5.52 is still below 6.
    Step(5.5);
    EXPECT_EQ(game->gamePhase, 1);
    Step(0.01);
    EXPECT_EQ(game->gamePhase, 2);
    Step(0.01);
    EXPECT_EQ(game->gamePhase, 2);
}

TEST_F(DD_GameTest, GameOverPaysTheBaseRewardWhateverTheItem) {
    const int32_t before = economy->currency;
    TakeOff(Mode::Touch, 2);
    // One second more than the 14 s of the flight, so the end has been handled.
    RunFor(15.0);
    EXPECT_EQ(game->gameState, GameState::Ended);
    EXPECT_EQ(economy->currency, before + kReward);
    EXPECT_EQ(store().GetInt("shopcurrency"), before + kReward);
    EXPECT_EQ(score->Text(), "You got: 250");
    EXPECT_EQ(FrameTime::Scale(), 0.0f);
    EXPECT_TRUE(endPanel->IsShownSelf());
    EXPECT_FALSE(gamePanel->IsShownSelf());
    EXPECT_TRUE(gameOverFade->IsEnabled());
    // The panel fades in although the game stands still.
    RunFor(2.0);
    EXPECT_EQ(score->Alpha(), 1.0f);
    EXPECT_EQ(economy->currency, before + kReward) << "paid once";
}

TEST_F(DD_GameTest, InTheViewerGameOverSwitchesTheDeviceBack) {
    TakeOff(Mode::Cardboard);
    // Puts the flight right before its end without playing it: all five phases done and the clock
    // on the last entry, which the next frame exceeds.
    game->gameTime = 14.0f;
    game->gamePhase = 5;
    const size_t routines = runtime().Routines().Count();
    Step();
    EXPECT_EQ(game->gameState, GameState::Ended);
    EXPECT_EQ(runtime().Routines().Count(), routines + 1) << "LoadNone";
}

TEST_F(DD_GameTest, AShortPhaseArrayGrowsToSixEntries) {
    // The initialisation overwrites the first six entries whatever they held, so the 1 and 2 given
    // here disappear as well.
    game->timeNewPhase = {1.0f, 2.0f};
    game->GameInitialization();
    EXPECT_THAT(game->timeNewPhase, ElementsAre(3.0f, 5.0f, 6.0f, 8.0f, 10.0f, 14.0f));

    game->timeNewPhase = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 20.0f};
    game->GameInitialization();
    EXPECT_EQ(game->timeNewPhase.size(), 7u) << "a longer one keeps its extra entries";
    EXPECT_EQ(game->timeNewPhase[6], 20.0f);
}

TEST_F(DD_GameTest, OpeningAnUnknownItemKeepsThePictureAndOpensAllTheSame) {
    // Shows picture 1 first, so that an index falling back to the first or last item would be
    // noticed.
    game->Open(1);
    // With three items, 3 is the first index past the end and -1 the nearest below the start.
    for (int32_t index : {3, -1}) {
        // Puts back what the previous Open changed, so that each pass proves the change of state
        // and scale anew.
        game->gameState = GameState::Select;
        FrameTime::SetScale(0.0f);
        game->Open(index);
        EXPECT_EQ(item->SharedMaterial(0)->mainTexture, textures[1]) << index;
        EXPECT_EQ(game->gameItemIndex, index);
        EXPECT_EQ(game->gameState, GameState::Selected);
        EXPECT_EQ(FrameTime::Scale(), 1.0f);
        EXPECT_TRUE(log.Contains("The flight has no item " + std::to_string(index) +
                                 " among its 3: its picture stays as it is"));
    }
}

TEST_F(DD_GameTest, StartingFromTheHubOpensTheCarriedItemAndDestroysTheCarrier) {
    runtime().CreateObject("Carrier").Add<Init>().index = 2;
    Step();
    ASSERT_TRUE(Init::I);
    game->startGame();
    EXPECT_FALSE(selectPart->IsShownSelf());
    EXPECT_TRUE(gamePart->IsShownSelf());
    EXPECT_EQ(game->gameItemIndex, 2);
    EXPECT_EQ(game->gameState, GameState::Selected);
    Step();
    // The carrier is still there when startGame returns and is gone after the next frame.
    EXPECT_FALSE(Init::I);
}

TEST_F(DD_GameTest, StartingWithoutACarrierOpensTheFirstItem) {
    // Starts from another index, so that the 0 expected below can only come from startGame.
    game->gameItemIndex = 2;
    game->startGame();
    EXPECT_EQ(game->gameItemIndex, 0);
    EXPECT_EQ(item->SharedMaterial(0)->mainTexture, textures[0]);
    EXPECT_EQ(game->gameState, GameState::Selected);
    EXPECT_TRUE(
        log.Contains("The flight was started without the selection's carrier: it opens "
                     "item 0"));
}

TEST_F(DD_GameTest, BackToSelectReloadsTheSceneBehindTheLoadingLabel) {
    SceneObject& overlay = runtime().CreateObject("Loading");
    LoadingScreen& loading = overlay.Add<LoadingScreen>();
    loading.dontDestroy = true;
    // The overlay has to outlive the scene it was made in, as the label stays up while the scene
    // is replaced.
    overlay.SurviveSceneLoads();
    TakeOff(Mode::Touch);
    RunFor(15.0);
    controls->touchCanvas.Show();

    const size_t routines = runtime().Routines().Count();
    game->BackToSelect();
    game->BackToSelect();  // a second press while the first reloads
    EXPECT_FALSE(controls->touchCanvas.IsShownSelf());
    // Three routines for two presses: the second press adds none of its own.
    EXPECT_EQ(runtime().Routines().Count(), routines + 3) << "LoadNone, the reload, the label";
    EXPECT_TRUE(runtime().IsLoadingScene());
    for (int frame = 0; frame < 10 && runtime().IsLoadingScene(); ++frame)
        Step();
    // The fixture built the scene once and the reload built it a second time.
    EXPECT_EQ(builds, 2);
    // The new scene needs a frame to start before its state can be read.
    Step();
    EXPECT_EQ(game->gameState, GameState::Pause) << "a new flight";
    EXPECT_EQ(FrameTime::Scale(), 0.0f);
}

TEST_F(DD_GameTest, WithoutALoadingScreenTheSceneStillReloads) {
    game->BackToSelect();
    for (int frame = 0; frame < 10 && runtime().IsLoadingScene(); ++frame)
        Step();
    EXPECT_EQ(builds, 2);
}

class DD_SelectTest : public FlightTest {
protected:
    DD_SelectTest() {
        Build();
        Step();
    }
    // One flag for each carousel entry, in order, so a comparison also catches a second entry left
    // visible.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& entry : carousel)
            shown.push_back(entry->IsShownSelf());
        return shown;
    }
};

TEST_F(DD_SelectTest, TheSelectionStartsOnTheFirstItemWithOnlyItsPanel) {
    EXPECT_THAT(Shown(), ElementsAre(true, false, false));
    EXPECT_TRUE(selectPanel->IsShownSelf());
    EXPECT_FALSE(gamePanel->IsShownSelf());
    EXPECT_FALSE(endPanel->IsShownSelf());
    EXPECT_FALSE(controlPanel->IsShownSelf());

    select->ShowSelectControls();
    EXPECT_TRUE(controlPanel->IsShownSelf());
    // The controls open on top of the selection, whereas the game replaces both panels.
    EXPECT_TRUE(selectPanel->IsShownSelf());
    select->ShowGame();
    EXPECT_TRUE(gamePanel->IsShownSelf());
    EXPECT_FALSE(selectPanel->IsShownSelf());
    EXPECT_FALSE(controlPanel->IsShownSelf());
}

TEST_F(DD_SelectTest, TheCarouselWrapsAroundBothEnds) {
    struct Case {
        void (DD_Select::*move)();
        int32_t index;
    };
    // The moves build on each other, starting from item 0: left wraps to 2 and goes on to 1, then
    // right goes to 2, wraps to 0 and ends at 1. Reordering the cases changes the expected
    // indices.
    const Case cases[] = {
        {&DD_Select::SwitchLeft, 2},  {&DD_Select::SwitchLeft, 1},  {&DD_Select::SwitchRight, 2},
        {&DD_Select::SwitchRight, 0}, {&DD_Select::SwitchRight, 1},
    };
    for (const Case& c : cases) {
        ((*select).*c.move)();
        EXPECT_EQ(select->itemIndex, c.index);
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(c.index)] = true;
        EXPECT_EQ(Shown(), expected) << c.index;
    }
}

TEST_F(DD_SelectTest, LoadGameOpensTheItemShown) {
    select->SwitchRight();
    // Brings the game into the Select state before LoadGame hands it the carousel's index.
    game->GameInitialization();
    select->LoadGame();
    EXPECT_EQ(game->gameItemIndex, 1);
    EXPECT_EQ(game->gameState, GameState::Selected);
    EXPECT_TRUE(gamePanel->IsShownSelf());
}

TEST_F(DD_SelectTest, AnEmptyCarouselShowsNothingAndDoesNotSwitch) {
    SceneObject& object = runtime().CreateObject("Empty selection");
    DD_Select& empty = object.Add<DD_Select>();
    // With no entries there is no index to wrap to, so both moves must leave itemIndex at 0. The
    // scene's own carousel is separate and stays on its first item.
    empty.SwitchLeft();
    empty.SwitchRight();
    EXPECT_EQ(empty.itemIndex, 0);
    EXPECT_THAT(Shown(), ElementsAre(true, false, false));
}

}  // namespace
}  // namespace silkline::testing
