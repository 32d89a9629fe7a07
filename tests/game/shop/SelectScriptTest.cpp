/*
 * Drives a carousel screen through its wrapping switches and its panels, in a scene built for each
 * test. Build loads the scene and steps one frame so that the screen starts, and the tests then
 * call the screen directly and read back which objects are shown. Build has to come first, because
 * Shown and Panels read through the reference it sets. The journal is emptied after that first
 * frame, so it holds only what a test's own calls cause.
 */
#include "game/shop/SelectScript.h"

#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/Probe.h"

namespace silkline::testing {
namespace {

class SelectScriptTest : public PlatformTest {
protected:
    // `count` carousel items, every one but the first hidden, each with a probe that notes its
    // enables and disables; panels as given.
    SelectScript& Build(size_t count, bool withHelp = true, bool openHelpOnStart = false) {
        // The builder captures Build's parameters by reference, so the scene has to be built
        // before Build returns.
        runtime().RegisterScene("test", [&](Runtime& rt) {
            auto& select = rt.CreateObject("select").Add<SelectScript>();
            for (size_t i = 0; i < count; ++i) {
                SceneObject& item = rt.CreateObject("item" + std::to_string(i));
                auto& probe = item.Add<Probe>();
                probe.journal = &journal;
                probe.name = std::to_string(i);
                // The first item is hidden here too, so finding it shown later proves that the
                // screen itself showed it.
                item.Hide();
                select.items.emplace_back(item);
            }
            select.selectContainer = Ref<SceneObject>(rt.CreateObject("selectPanel"));
            select.gameContainer = Ref<SceneObject>(rt.CreateObject("gamePanel"));
            if (withHelp) select.helpContainer = Ref<SceneObject>(rt.CreateObject("helpPanel"));
            select.openHelpOnStart = openHelpOnStart;
            screen = Ref<SelectScript>(select);
        });
        runtime().LoadScene("test");
        Step();
        journal.clear();
        return *screen;
    }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (const auto& item : screen->items)
            shown.push_back(item->IsShownSelf());
        return shown;
    }
    // In the order select, game, help; a missing help panel reads as false, so there are three
    // entries either way.
    std::vector<bool> Panels() {
        return {screen->selectContainer->IsShownSelf(), screen->gameContainer->IsShownSelf(),
                screen->helpContainer && screen->helpContainer->IsShownSelf()};
    }

    Ref<SelectScript> screen;
    std::vector<std::string> journal;
};

TEST_F(SelectScriptTest, CreationShowsTheFirstItem) {
    SelectScript& select = Build(3);
    // The last valid index, not the count: 2 for three items.
    EXPECT_EQ(select.maxIndex, 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(SelectScriptTest, SwitchingWrapsAroundBothWays) {
    SelectScript& select = Build(3);
    struct Move {
        bool right;
        int32_t shown;
        int32_t previous;
    };
    // Each move starts where the one before ended, so its previous index is the last move's shown
    // one: left from 0 wraps to 2, and right from 2 wraps to 0.
    for (const Move& move : {Move{false, 2, 0}, Move{false, 1, 2}, Move{true, 2, 1},
                             Move{true, 0, 2}, Move{true, 1, 0}}) {
        move.right ? select.SwitchRight() : select.SwitchLeft();
        EXPECT_EQ(select.levelIndex, move.shown);
        EXPECT_EQ(select.prevIndex, move.previous);
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(move.shown)] = true;
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(SelectScriptTest, ASingleItemIsHiddenAndShownAgainOnEverySwitch) {
    SelectScript& select = Build(1);
    select.SwitchLeft();
    select.SwitchRight();
    EXPECT_EQ(select.levelIndex, 0);
    EXPECT_EQ(select.prevIndex, 0);
    EXPECT_EQ(Shown(), std::vector<bool>{true});
    // The hide must come before the show: with one item both act on the same object, and the other
    // order would leave it hidden.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"0.disabled", "0.enabled", "0.disabled", "0.enabled"}));
}

TEST_F(SelectScriptTest, ThePanels) {
    SelectScript& select = Build(2);
    select.ShowGame();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false}));
    select.OpenHelp();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, true}));
    select.ShowSelect();
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false}));
    select.Load();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false}));
    select.Close();
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false}));
}

TEST_F(SelectScriptTest, WithoutAHelpPanelOpenHelpChangesNothing) {
    SelectScript& select = Build(2, false, true);
    // Both panels are still shown as they were created, so the start touched neither of them.
    EXPECT_EQ(Panels(), (std::vector<bool>{true, true, false})) << "nothing opened on start";
    select.ShowGame();
    select.OpenHelp();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false}));
}

TEST_F(SelectScriptTest, OpenHelpOnStart) {
    // The frame stepped inside Build is what opens the help.
    Build(2, true, true);
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, true}));
}

TEST_F(SelectScriptTest, WithoutItemsItLogsAndSwitchesNothing) {
    SelectScript& select = Build(0);
    EXPECT_TRUE(log.Contains("SelectScript on select has no items"));
    select.SwitchLeft();
    select.SwitchRight();
    EXPECT_EQ(select.levelIndex, 0);
}

}  // namespace
}  // namespace silkline::testing
