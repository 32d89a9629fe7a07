#include "platform/ui/KeyframeCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace silkline {
namespace {

using Key = KeyframeCurve::Key;

TEST(KeyframeCurveTest, DefaultIsTheLinearRampHeldBeyondItsEnds) {
    KeyframeCurve curve;
    ASSERT_EQ(curve.Keys().size(), 2u);
    struct Case {
        float time;
        float value;
    };
    for (const Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{0.5f, 0.5f},
                         Case{1.0f, 1.0f}, Case{2.0f, 1.0f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value);
    }
}

TEST(KeyframeCurveTest, InterpolatesWithHermiteSplinesScaledToTheSegment) {
    // Flat tangents: the smoothstep 3s^2 - 2s^3.
    KeyframeCurve ease = KeyframeCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.75f), 0.84375f);

    // A bump that leaves the ground with slope 2 over a segment 2 long: the tangent counts per
    // unit of time, so the bump is twice as high as on a unit segment.
    KeyframeCurve bump({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 0.5f);
}

TEST(KeyframeCurveTest, KeysAreKeptInTimeOrder) {
    KeyframeCurve curve({{1.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
    curve.AddKey({0.3f, 4.0f, 0.0f, 0.0f});
    curve.AddKey({0.6f, 8.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Keys().size(), 4u);
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 0.3f);
    EXPECT_FLOAT_EQ(curve.Keys()[2].time, 0.6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.3f), 4.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.45f), 6.0f);  // flat ends: half-way is half-way in value
    EXPECT_FLOAT_EQ(curve.Evaluate(0.8f), 9.0f);
}

TEST(KeyframeCurveTest, InfiniteTangentHoldsUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    KeyframeCurve steps({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
    EXPECT_FLOAT_EQ(steps.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(steps.Evaluate(1.0f), 5.0f);
}

TEST(KeyframeCurveTest, WithoutKeysItIsZero) {
    KeyframeCurve empty(std::vector<Key>{});
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
}

}  // namespace
}  // namespace silkline
