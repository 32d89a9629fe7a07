/*
 * Checks that a SpiderNet with a missing part logs it and keeps working, taking its start point
 * from the hand where there is one.
 */
#include "game/minigames/swing/SpiderNet.h"

#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using SpiderNetTest = PlatformTest;

TEST_F(SpiderNetTest, WithoutALineRendererItSaysSoAndWorksWithoutALine) {
    SceneObject& hand = runtime().CreateObject("hand");
    hand.SetPosition({1, 2, 3});
    auto& net = runtime().CreateObject("web").Add<SpiderNet>();
    net.Hand = Ref<SceneObject>(hand);
    RunFor(0.1);
    EXPECT_TRUE(log.Contains("The web 'web' has no line renderer: it stays without a line"));
    EXPECT_EQ(net.from, Vector3(1, 2, 3));
    net.to = {4, 5, 6};
    // Nothing is asserted here: the calls only have to return with no line to show.
    net.Set(true);
    net.Set(false);
}

TEST_F(SpiderNetTest, WithoutAHandItSaysSoOnce) {
    auto& web = runtime().CreateObject("web");
    web.Add<TwoPointLine>();
    web.Add<SpiderNet>().toGround = true;
    // Several frames pass, so a message per frame would be counted.
    RunFor(0.5);
    EXPECT_EQ(log.Count("The web 'web' has no hand to start from"), 1u);
}

}  // namespace
}  // namespace silkline::testing
