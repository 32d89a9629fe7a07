/*
 * Checks what Bandit::Catch does on the swing scene: it swaps in the caught textures, triggers the
 * animation once and, one second of game time later, lets EndAnim end the swing. Missing pieces
 * are logged and do not stop it.
 */
#include "game/minigames/swing/Bandit.h"

#include <gtest/gtest.h>

#include "tests/game/minigames/swing/SwingTest.h"

namespace silkline::testing {
namespace {

using BanditTest = SwingTest;

TEST_F(BanditTest, ARendererWithFewerThanTwoMaterialsGetsWhatFitsAndSaysSo) {
    // One material takes only the first texture and an empty list takes none: the catch must not
    // write past the end.
    bandit->rend->SetSharedMaterials({jacket});
    bandit->Catch();
    EXPECT_EQ(bandit->rend->MaterialCount(), 1u);
    EXPECT_EQ(bandit->rend->OwnMaterial(0).mainTexture.Get(), caughtJacket.Get());
    EXPECT_TRUE(log.Contains("The bandit 'bandit' has 1 material(s) for his two caught textures"));

    otherBandit->rend->SetSharedMaterials({});
    otherBandit->Catch();
    EXPECT_EQ(otherBandit->rend->MaterialCount(), 0u);
    EXPECT_TRUE(
        log.Contains("The bandit 'other bandit' has 0 material(s) for his two caught textures"));
}

TEST_F(BanditTest, EndAnimComesOneSecondOfGameTimeLaterAndEndsTheSwing) {
    Aim({10.0f, 5.0f, 40.0f}, {10.0f, 5.0f, 20.0f});
    spider->Fire();
    PhysicsStep();
    ASSERT_TRUE(spider->IsFlying());
    bandit->Catch();
    runtime().SetTimeScale(0.0f);
    RunFor(3.0);
    EXPECT_TRUE(spider->IsFlying());  // time stands still
    runtime().SetTimeScale(1.0f);
    // The extra millisecond carries the clock past the one-second mark.
    RunFor(1.0 + 1e-3);
    EXPECT_FALSE(spider->IsFlying());
    EXPECT_FALSE(Line().IsShown());
}

TEST_F(BanditTest, ASecondCatchOfTheSameBanditDoesNothing) {
    bandit->Catch();
    RunFor(0.5);
    bandit->Catch();
    EXPECT_EQ(bandit->Anim->TimesTriggered("Catch"), 1);
    // By now 1.001 s have passed since the first catch but 0.501 s since the second; a restarted
    // timer would still be pending.
    RunFor(0.5 + 1e-3);
    EXPECT_FALSE(bandit->IsInvoking(&Bandit::EndAnim)) << "his end is not put off";
}

TEST_F(BanditTest, WithoutAnimationOrRendererTheCatchStillEndsTheSwing) {
    bandit->Anim = Ref<PoseStateMachine>();
    bandit->rend = Ref<Drawable>();
    bandit->Catch();
    EXPECT_TRUE(log.Contains("The bandit 'bandit' has no animation to play his catch"));
    EXPECT_TRUE(log.Contains("The bandit 'bandit' has no renderer to show his catch"));
    EXPECT_TRUE(bandit->IsInvoking(&Bandit::EndAnim));
}

}  // namespace
}  // namespace silkline::testing
