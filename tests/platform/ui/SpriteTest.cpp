/*
 * Checks that the fill and opacity setters pull whatever they are given into 0..1, with sprites
 * and labels held to the same table. The results are compared exactly, without a tolerance, since
 * a value near a bound is not good enough for callers that test for it.
 */
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/Label.h"

namespace silkline {
namespace {

struct UnitCase {
    float set;
    float reads;
};

// Every value handed to a fill or an opacity reads back within 0..1.
const UnitCase kUnitCases[] = {
    {-1.0f, 0.0f},
    {0.0f, 0.0f},
    {0.5f, 0.5f},
    {1.0f, 1.0f},
    {2.0f, 1.0f},
    {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    {std::numeric_limits<float>::infinity(), 1.0f},
    {-std::numeric_limits<float>::infinity(), 0.0f},
};

TEST(SpriteTest, FillAmountIsClampedIntoUnitRange) {
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.set);
        Sprite sprite;
        // Starting from a value between the bounds shows that NaN really writes 0 and does not
        // just leave the old fill in place.
        sprite.SetFillAmount(0.25f);
        sprite.SetFillAmount(c.set);
        EXPECT_EQ(sprite.FillAmount(), c.reads);
    }
}

TEST(SpriteTest, AlphaOfSpritesAndLabelsIsClampedIntoUnitRange) {
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.set);
        Sprite sprite;
        Label label;
        sprite.SetAlpha(c.set);
        label.SetAlpha(c.set);
        EXPECT_EQ(sprite.Alpha(), c.reads);
        EXPECT_EQ(label.Alpha(), c.reads);
        // Setting the opacity must leave the colour channels alone, even when the alpha itself is
        // clamped.
        EXPECT_EQ(label.colour.r, 1.0f);
    }
}

TEST(SpriteTest, GaugeToppedUpInStepsReadsExactlyFull) {
    // Game code tests "full" with == 1, so overshooting steps must land on 1 itself.
    Sprite sprite;
    sprite.SetFillAmount(0.0f);
    // Six steps reach about 0.9 and the seventh would make 1.05; on the way down the seventh would
    // make -0.05.
    for (int i = 0; i < 7; ++i)
        sprite.SetFillAmount(sprite.FillAmount() + 0.15f);
    EXPECT_EQ(sprite.FillAmount(), 1.0f);
    for (int i = 0; i < 7; ++i)
        sprite.SetFillAmount(sprite.FillAmount() - 0.15f);
    EXPECT_EQ(sprite.FillAmount(), 0.0f);
}

}  // namespace
}  // namespace silkline
