#include "game/presentation/VRSelectScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/Init.h"
#include "game/presentation/LevelGame.h"
#include "tests/game/presentation/SceneFlowTest.h"

namespace silkline::testing {
namespace {

// The game the selection opens levels of: it notes each level asked for.
class RecordingLevelGame : public LevelGame {
public:
    std::vector<int32_t> opened;

    void Open(int32_t levelIndex) override { opened.push_back(levelIndex); }

protected:
    void OnCreated() override { Current = Ref<LevelGame>(this); }
};

// A selection screen over `levelCount` carousel items, its two panels, the carrier, and a game
// whose levels it opens.
class VRSelectScriptTest : public SceneFlowTest {
protected:
    void BeginHub(int levelCount = 4, bool withLoadingScreen = true) {
        Begin([this, levelCount, withLoadingScreen](Runtime& rt) {
            if (withLoadingScreen) AddLoadingScreen(rt, true);
            game = Ref<RecordingLevelGame>(rt.CreateObject("Game").Add<RecordingLevelGame>());
            SceneObject& hub = rt.CreateObject("Level selection");
            SceneObject& select = rt.CreateObject("Select panel", &hub);
            items.clear();
            for (int i = 0; i < levelCount; ++i) {
                SceneObject& item = rt.CreateObject("Item " + std::to_string(i), &select);
                item.Hide();
                items.emplace_back(item);
            }
            gamePanel = Ref<SceneObject>(rt.CreateObject("Game panel", &hub));
            initer = Ref<SceneObject>(rt.CreateObject("Initer"));
            initer->Add<Init>();
            VRSelectScript& script = hub.Add<VRSelectScript>();
            script.selectContainer = Ref<SceneObject>(select);
            script.gameContainer = gamePanel;
            script.initer = initer;
            script.items = items;
            selection = Ref<VRSelectScript>(script);
        });
        Step();
    }

    // Which items are shown, as their indexes.
    std::vector<int> ShownItems() const {
        std::vector<int> shown;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->IsShownSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    bool SelectShown() const { return selection->selectContainer->IsShown(); }

    Ref<VRSelectScript> selection;
    Ref<RecordingLevelGame> game;
    std::vector<Ref<SceneObject>> items;
    Ref<SceneObject> gamePanel;
    Ref<SceneObject> initer;
};

TEST_F(VRSelectScriptTest, StartsOnTheFirstLevelInPortrait) {
    screen().SetOrientation(ScreenOrientation::LandscapeLeft);
    screen().SetAutorotateToPortrait(false);
    store().SetInt("level", 2);
    BeginHub();
    EXPECT_TRUE(VRSelectScript::Instance == selection);
    EXPECT_EQ(selection->ItemIndex(), 0);
    EXPECT_EQ(ShownItems(), std::vector<int>{0});
    EXPECT_TRUE(SelectShown());
    EXPECT_FALSE(gamePanel->IsShown());
    EXPECT_EQ(screen().Orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(screen().AutorotateToPortrait());
}

// Four levels: left from the first wraps to the last, right from the last back to the first,
// and every switch stores the index and saves.
TEST_F(VRSelectScriptTest, SwitchesWrapAroundAndStoreTheIndex) {
    BeginHub();
    struct Move {
        void (VRSelectScript::*op)();
        int shown;
    };
    const Move moves[] = {{&VRSelectScript::SwitchLeft, 3},
                          {&VRSelectScript::SwitchRight, 0},
                          {&VRSelectScript::SwitchRight, 1},
                          {&VRSelectScript::SwitchLeft, 0}};
    size_t saves = store().SaveCount();
    for (const Move& move : moves) {
        ((*selection).*move.op)();
        EXPECT_EQ(selection->ItemIndex(), move.shown);
        EXPECT_EQ(ShownItems(), std::vector<int>{move.shown});
        EXPECT_EQ(store().GetInt("level", -1), move.shown);
        EXPECT_EQ(store().SaveCount(), ++saves);
        EXPECT_TRUE(SelectShown());
    }
}

TEST_F(VRSelectScriptTest, WithNoItemsTheSwitchesDoNothing) {
    BeginHub(0);
    selection->SwitchLeft();
    selection->SwitchRight();
    EXPECT_EQ(selection->ItemIndex(), 0);
    EXPECT_FALSE(store().HasKey("level"));
    EXPECT_EQ(store().SaveCount(), 0u);
}

// The wrap counts the items the carousel was made with; when the designer's list has changed
// since, a switch to an index the list does not reach reads nothing, says which index it was, and
// leaves the carousel as it was. Switches that do reach keep their wrap and their stored index.
TEST_F(VRSelectScriptTest, ASwitchPastTheItemsReadsNothingAndSaysSo) {
    using Op = void (VRSelectScript::*)();
    const Op left = &VRSelectScript::SwitchLeft;
    const Op right = &VRSelectScript::SwitchRight;
    struct Case {
        int created;
        int later;
        std::vector<Op> moves;
        int index;
        std::vector<int> shown;
        int stored;  // -1: nothing stored
        std::string error;
    };
    const Case cases[] = {
        // Made with four, left with two: the right wrap still counts to the fourth.
        {4,
         2,
         {right, right},
         1,
         {1},
         1,
         "there is no item 2 among its 2; the carousel stays at 1"},
        {4, 2, {left}, 0, {0}, -1, "there is no item 3 among its 2; the carousel stays at 0"},
        // Made with none, given three later: the left wrap goes to -1.
        {0, 3, {left}, 0, {}, -1, "there is no item -1 among its 3; the carousel stays at 0"},
        {0, 3, {right}, 1, {1}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.created) + " items, then " + std::to_string(c.later));
        Restart();
        BeginHub(c.created);
        items.resize(std::min(items.size(), static_cast<size_t>(c.later)));
        while (items.size() < static_cast<size_t>(c.later)) {
            SceneObject& late = runtime().CreateObject("Late item");
            late.Hide();
            items.emplace_back(late);
        }
        selection->items = items;
        log.Clear();
        const size_t saves = store().SaveCount();
        for (Op move : c.moves)
            ((*selection).*move)();
        EXPECT_EQ(selection->ItemIndex(), c.index);
        EXPECT_EQ(ShownItems(), c.shown);
        EXPECT_EQ(store().GetInt("level", -1), c.stored);
        EXPECT_EQ(store().SaveCount() - saves, c.stored < 0 ? 0u : 1u);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        if (c.error.empty()) {
            EXPECT_EQ(errors, std::vector<std::string>{});
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{"VRSelectScript: " + c.error});
        }
    }
}

TEST_F(VRSelectScriptTest, PlayOpensTheShownLevelInPlace) {
    BeginHub();
    selection->SwitchRight();
    selection->SwitchRight();
    selection->Load();
    EXPECT_EQ(game->opened, std::vector<int32_t>{2});
    EXPECT_FALSE(SelectShown());
    EXPECT_TRUE(gamePanel->IsShown());
    selection->ShowSelect();
    EXPECT_TRUE(SelectShown());
    EXPECT_FALSE(gamePanel->IsShown());
}

// At time scale 0: the index is on the carrier at once, the screen turns after 0.1 s of real
// time and "game" loads 0.1 s after that, with the label counting; at 60 frames a second each
// in the frame nearest to its time.
TEST_F(VRSelectScriptTest, PlayIn3DCarriesTheIndexAndLoadsInLandscape) {
    constexpr double dt = 1.0 / 60.0;
    BeginHub();
    FrameTime::SetScale(0.0f);
    selection->SwitchRight();
    selection->SwitchRight();
    selection->Load3D();
    EXPECT_EQ(initer->Find<Init>()->index, 2);
    EXPECT_TRUE(log.Contains("co"));
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"co"});
    EXPECT_EQ(screen().Orientation(), ScreenOrientation::Portrait);

    const double started = FrameTime::UnscaledElapsed();
    double turned = -1.0;
    while (!runtime().IsLoadingScene() && FrameTime::UnscaledElapsed() - started < 1.0) {
        Step(dt);
        if (turned < 0.0 && screen().Orientation() == ScreenOrientation::LandscapeLeft)
            turned = FrameTime::UnscaledElapsed() - started;
    }
    const double loading = FrameTime::UnscaledElapsed() - started;
    EXPECT_NEAR(turned, 0.1, dt / 2.0);
    EXPECT_NEAR(loading - turned, 0.1, dt / 2.0);
    EXPECT_FALSE(screen().IsPortrait());
    EXPECT_TRUE(selection->IsLoading());

    Ref<Init> carrier = initer->Find<Init>();
    while (runtime().IsLoadingScene())
        Step();
    EXPECT_EQ(runtime().CurrentSceneName(), "game");
    EXPECT_FALSE(selection);
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->index, 2);
    EXPECT_TRUE(Init::I == carrier);
}

TEST_F(VRSelectScriptTest, PlayIn3DWithoutALoadingScreenStillLoads) {
    BeginHub(4, false);
    selection->Load3D();
    while (!runtime().IsLoadingScene())
        Step();
    EXPECT_FALSE(selection->IsLoading());
    EXPECT_EQ(runtime().Routines().Count(), 0u);
    while (runtime().IsLoadingScene())
        Step();
    EXPECT_EQ(builds["game"], 1);
}

// A second press while the first is on its way neither loads again nor moves the index.
TEST_F(VRSelectScriptTest, ASecondPlayIn3DIsIgnored) {
    BeginHub();
    selection->Load3D();
    selection->SwitchRight();
    selection->Load3D();
    EXPECT_EQ(initer->Find<Init>()->index, 0);
    while (!runtime().IsLoadingScene())
        Step();
    selection->Load3D();
    while (runtime().IsLoadingScene())
        Step();
    Step();
    EXPECT_EQ(builds["game"], 1);
    EXPECT_EQ(log.Count("co"), 1u);
}

}  // namespace
}  // namespace silkline::testing
