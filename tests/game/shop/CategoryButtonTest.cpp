/*
 * Taps two category buttons, lets time run, and compares their active flags, submenu visibility
 * and slide positions with the counts of two shared events, open and close. A tap reports its open
 * or close at once, but a closing button stays active until its 0.5 s slide has run out. Several
 * cases probe that gap with another tap, the other button, a reset or a pause. Each test must call
 * BuildButtons before it touches A or B.
 */
#include "game/shop/CategoryButton.h"

#include <gtest/gtest.h>

#include "game/shop/Example_CategoryButtonSubmenuClose.h"
#include "tests/game/shop/ShopTest.h"

namespace silkline::testing {
namespace {

class CategoryButtonTest : public ShopTest {
protected:
    CategoryButtonTest() {
        // The events are static and shared by A and B, so the counters add up both buttons and
        // cannot tell which one fired.
        CategoryButton::OnSubmenuClose.Subscribe(Handler<>::Lambda([this] { ++closeEvents; }));
        CategoryButton::OnSubmenuOpen.Subscribe(Handler<>::Lambda([this] { ++openEvents; }));
    }
    // Two category buttons, A and B, from the shop's template (a 0.5 s slide).
    void BuildButtons(bool withExample = false) {
        Build([&](Runtime& rt) {
            for (const char* name : {"A", "B"}) {
                Ref<SceneObject> made = rt.Spawn(CategoryTemplate());
                made->SetName(name);
                buttons.emplace_back(made->Find<CategoryButton>());
            }
            if (withExample) rt.CreateObject("example").Add<Example_CategoryButtonSubmenuClose>();
        });
        Step();
    }
    CategoryButton& A() { return *buttons[0]; }
    CategoryButton& B() { return *buttons[1]; }
    static bool Open(CategoryButton& button) { return button.subitems->IsShownSelf(); }

    std::vector<Ref<CategoryButton>> buttons;
    int closeEvents = 0;
    int openEvents = 0;
};

TEST_F(CategoryButtonTest, StartsClosedAndTakesItsOwnSpriteAsIcon) {
    BuildButtons();
    EXPECT_FALSE(A().active);
    EXPECT_FALSE(Open(A()));
    EXPECT_EQ(A().tween->Factor(), 0.0f);
    EXPECT_TRUE(A().icon == Ref<Sprite>(A().Object().Find<Sprite>()));
    A().SetIcon("armor");
    A().SetIcon("");
    EXPECT_EQ(A().icon->image, "armor") << "an empty icon leaves the picture";
    EXPECT_EQ(closeEvents + openEvents, 0);
}

TEST_F(CategoryButtonTest, APressOpensAndAPressClosesAfterTheSlide) {
    BuildButtons();
    Tap(A());
    EXPECT_TRUE(A().active);
    EXPECT_TRUE(Open(A()));
    EXPECT_EQ(openEvents, 1);
    RunFor(0.5);
    EXPECT_EQ(A().tween->Factor(), 1.0f);

    Tap(A());
    EXPECT_EQ(closeEvents, 1);
    EXPECT_TRUE(A().active) << "open until the slide is over";
    EXPECT_TRUE(Open(A()));
    // 0.45 s and then 0.1 s more put one check on each side of the end of the 0.5 s slide.
    RunFor(0.45);
    EXPECT_TRUE(Open(A()));
    RunFor(0.1);
    EXPECT_FALSE(A().active);
    EXPECT_FALSE(Open(A()));
    EXPECT_EQ(A().tween->Factor(), 0.0f);
}

TEST_F(CategoryButtonTest, TheCloseRunsInRealTimeWhileTheGameIsPaused) {
    BuildButtons();
    Tap(A());
    // A close timed in scaled time would stand still at scale 0 and leave the submenu open after
    // these 0.6 s.
    runtime().SetTimeScale(0.0f);
    Tap(A());
    RunFor(0.6);
    EXPECT_FALSE(A().active);
    EXPECT_FALSE(Open(A()));
}

TEST_F(CategoryButtonTest, OpeningBClosesA) {
    BuildButtons();
    Tap(A());
    RunFor(0.5);
    Tap(B());
    EXPECT_EQ(closeEvents, 1) << "for A only";
    EXPECT_TRUE(B().active);
    EXPECT_TRUE(Open(B()));
    EXPECT_TRUE(A().active) << "A slides out";
    RunFor(0.5);
    EXPECT_FALSE(Open(A()));
    EXPECT_TRUE(Open(B()));
    EXPECT_EQ(closeEvents, 1);
}

TEST_F(CategoryButtonTest, OpeningBWhileAIsClosingClosesAAgain) {
    BuildButtons();
    Tap(A());
    Tap(A());
    EXPECT_EQ(closeEvents, 1);
    Tap(B());
    EXPECT_EQ(closeEvents, 2) << "A counts as open while it slides out";
    RunFor(0.6);
    EXPECT_FALSE(Open(A()));
    EXPECT_TRUE(Open(B()));
}

TEST_F(CategoryButtonTest, PressingAgainWhileClosingClosesAgainAndDoesNotReopen) {
    BuildButtons(true);
    Tap(A());
    RunFor(0.5);
    Tap(A());
    RunFor(0.2);
    // 0.2 s into the slide A is still active, so this tap takes the closing path: a second close
    // event and no second open.
    Tap(A());
    EXPECT_EQ(closeEvents, 2);
    EXPECT_EQ(openEvents, 1);
    EXPECT_EQ(log.Count("Category Submenu Close!"), 2u);
    RunFor(0.6);
    EXPECT_FALSE(A().active);
    EXPECT_FALSE(Open(A()));
}

TEST_F(CategoryButtonTest, AnEarlierSlideDoesNotShutASubmenuOpenedAgain) {
    BuildButtons();
    Tap(A());
    Tap(A());  // closes by 0.5 s
    RunFor(0.4);
    Tap(A());     // a second close, due at 0.9 s
    RunFor(0.2);  // the first close is over
    ASSERT_FALSE(A().active);
    // About 0.6 s in, A is shut, so this tap opens it. The second close is still pending and must
    // not act on the new opening.
    Tap(A());
    RunFor(0.5);  // past the second close's end
    EXPECT_TRUE(A().active);
    EXPECT_TRUE(Open(A()));
}

TEST_F(CategoryButtonTest, AResetClosesAtOnceWithoutAnEvent) {
    BuildButtons();
    Tap(A());
    RunFor(0.3);
    Tap(A());
    // The reset lands right after a close has begun, with its slide pending. The 1.0 s wait below
    // outlasts that slide, so a leftover one would show.
    A().ResetSubmenu();
    EXPECT_FALSE(A().active);
    EXPECT_FALSE(Open(A()));
    EXPECT_EQ(A().tween->Factor(), 0.0f);
    EXPECT_EQ(closeEvents, 1) << "only the press's";
    Tap(A());
    RunFor(1.0);
    EXPECT_TRUE(Open(A())) << "the interrupted slide does not come back to shut it";
}

TEST_F(CategoryButtonTest, TheReleaseDoesNothing) {
    BuildButtons();
    runtime().Press(A().Object(), false);
    Step();
    EXPECT_FALSE(A().active);
    EXPECT_EQ(openEvents, 0);
}

TEST_F(CategoryButtonTest, ADisabledButtonIsNotToldToClose) {
    BuildButtons();
    Tap(A());
    A().Object().Hide();
    Tap(B());
    EXPECT_EQ(closeEvents, 0);
    EXPECT_TRUE(A().active);
    A().Object().Show();
    // The first counted close is B's own; the second is A's, when B's next opening reaches it. The
    // 0.6 s in between lets B finish, since a tap during the slide would close B again instead of
    // opening it.
    Tap(B());  // B closes
    RunFor(0.6);
    Tap(B());  // B opens again, and now A hears of it
    EXPECT_EQ(closeEvents, 2);
    RunFor(0.6);
    EXPECT_FALSE(Open(A()));
}

TEST_F(CategoryButtonTest, TheExampleListenerLogsEveryCloseWhileEnabled) {
    BuildButtons(true);
    Tap(A());
    Tap(A());
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Category Submenu Close!"});
    runtime().FindObject("example")->Hide();
    // A is still sliding, so this tap fires another close event; the count staying at 1 shows that
    // the hidden listener did not hear it.
    Tap(A());
    EXPECT_EQ(log.Count("Category Submenu Close!"), 1u);
}

}  // namespace
}  // namespace silkline::testing
