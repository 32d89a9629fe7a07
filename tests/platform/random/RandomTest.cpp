/*
 * Draws large samples from seeded generators and checks bounds, spread and repeatability instead
 * of particular numbers. The seeds are fixed, so a failing sample comes back on the next run.
 * Draws serves the sequence test, while the other tests call the generator themselves and keep
 * running totals, sets or extremes to judge the distribution.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <set>
#include <vector>

namespace silkline {
namespace {

// Mixes the three kinds of draw in one list, so comparing two lists also shows that each kind
// advances the generator by the same amount. The integers are small enough to be exact as floats.
std::vector<float> Draws(Random& random, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Value());
        values.push_back(random.Range(-3.0f, 8.0f));
        values.push_back(static_cast<float>(random.Range(-100, 100)));
    }
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random first(1234);
    Random second(1234);
    const std::vector<float> sequence = Draws(first, 500);
    EXPECT_EQ(Draws(second, 500), sequence);

    // By now this generator has made 1500 draws, so matching again proves that Seed discards the
    // old state.
    first.Seed(1234);
    EXPECT_EQ(Draws(first, 500), sequence);

    Random other(1235);
    EXPECT_NE(Draws(other, 500), sequence);
}

TEST(RandomTest, ValueCoversTheUnitIntervalEvenly) {
    Random random(7);
    constexpr int kDraws = 200'000;
    std::array<int, 10> buckets{};
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        // A value of exactly 1.0 is allowed and would give index 10, so it is folded into bucket
        // 9.
        ++buckets[std::min(9, static_cast<int>(value * 10))];
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
    for (int count : buckets)
        EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBound) {
    struct Case {
        int min;
        int max;
    };
    Random random(99);
    for (const Case& c : {Case{0, 1}, Case{0, 3}, Case{-5, -2}, Case{-1, 1}, Case{10, 17}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 2'000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // The values already lie in [min, max), so a set as large as the range means no integer
        // was missed: -5..-2 must yield -5, -4 and -3.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
    }
}

TEST(RandomTest, IntegerRangeEdgeCases) {
    Random random(3);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1'000; ++i) {
        // The width of this range does not fit in an int, so signed subtraction would overflow.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeStaysWithinItsBounds) {
    struct Case {
        float a;
        float b;
    };
    Random random(11);
    // Bounds may come in either order. The width of the FLT_MAX pair exceeds a float, yet results
    // must stay finite to pass the upper bound.
    for (const Case& c : {Case{2.0f, 3.0f}, Case{3.0f, 2.0f}, Case{-1.0f, 1.0f}, Case{0.5f, 0.5f},
                          Case{-FLT_MAX, FLT_MAX}, Case{1e-7f, 2e-7f}}) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        // Starting each extreme at the opposite bound lets the first draw replace both.
        float smallest = high;
        float largest = low;
        for (int i = 0; i < 5'000; ++i) {
            const float value = random.Range(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // Spread over the range rather than stuck at one end.
        EXPECT_LE(smallest, low + (high - low) * 0.01f);
        EXPECT_GE(largest, high - (high - low) * 0.01f);
    }
}

}  // namespace
}  // namespace silkline
