#include "services/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, MatchesPublishedPcg32Output) {
    // First outputs of the reference pcg32 demo (seed 42, stream 54): an outside check of the generator.
    Random rng(42);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t value : expected) EXPECT_EQ(rng.NextU32(), value);
}

TEST(RandomTest, DerivedRangesArePinned) {
    // Golden values computed once from this implementation. They exist to catch an accidental change in
    // how ranges are derived (which would change every seeded level and race on every platform).
    Random rng(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(rng.RandomInt(1, 6));
    EXPECT_EQ(ints, (std::vector<int>{2, 3, 2, 3, 1, 2}));
    EXPECT_EQ(rng.Value(), 0x1.a120ecp-1f);                   // 0.814704299
    EXPECT_EQ(rng.RandomRange(-2.5f, 2.5f), 0x1.5274fcp+0f);  // 1.32209754
    EXPECT_EQ(rng.NextU64(), 0x8cc39137a8184b1bULL);
}

TEST(RandomTest, SameSeedSameSequenceAndSeedRestarts) {
    Random a(123), b(123), other(124);
    std::vector<std::uint64_t> first, second, third;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.NextU64());
        second.push_back(b.NextU64());
        third.push_back(other.NextU64());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    a.Seed(123);
    for (std::uint64_t value : first) EXPECT_EQ(a.NextU64(), value);
}

TEST(RandomTest, InclusiveRangesHitBothEndsAndNothingBeyond) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 1}, {-3, 3}, {5, 5}, {10, -10}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX},
                          {0, 27}};
    Random rng(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        bool hitLo = false, hitHi = false;
        for (int i = 0; i < 2000; ++i) {
            const int value = rng.RandomInt(c.a, c.b);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            hitLo |= value == lo;
            hitHi |= value == hi;
        }
        EXPECT_TRUE(hitLo);
        EXPECT_TRUE(hitHi);
    }
}

TEST(RandomTest, ExclusiveRangesNeverReturnTheUpperEnd) {
    struct Case {
        int a, b, lo, hi;  // expected results lie in [lo, hi], both reached
    };
    const Case cases[] = {{0, 2, 0, 1}, {-5, -2, -5, -3}, {3, 4, 3, 3},
                          {3, 3, 3, 3}, {5, 1, 5, 5},     {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1}};
    Random rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        bool hitLo = false, hitHi = false;
        for (int i = 0; i < 2000; ++i) {
            const int value = rng.RandomRange(c.a, c.b);
            ASSERT_GE(value, c.lo);
            ASSERT_LE(value, c.hi);
            hitLo |= value == c.lo;
            hitHi |= value == c.hi;
        }
        EXPECT_TRUE(hitLo);
        EXPECT_TRUE(hitHi);
    }
}

TEST(RandomTest, WideRangeHasNoModuloBias) {
    // 3 * 2^30 values: taking raw % span would give the lowest third of them half of all draws.
    Random rng(11);
    const std::int64_t third = std::int64_t{1} << 30;
    const int lo = INT_MIN, hi = static_cast<int>(INT_MIN + 3 * third - 1);
    int lowThird = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) lowThird += rng.RandomInt(lo, hi) < INT_MIN + third ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(lowThird) / draws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, FloatRangesStayInsideTheirInterval) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f},  {10.0f, -10.0f},
                          {3.0f, 3.0f}, {1e-6f, 2e-6f}, {-1e30f, 1e30f}};
    Random rng(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        float seenMin = hi, seenMax = lo;
        for (int i = 0; i < 5000; ++i) {
            const float value = rng.RandomRange(c.a, c.b);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            seenMin = std::min(seenMin, value);
            seenMax = std::max(seenMax, value);
        }
        // Spread over the interval, not stuck at one end.
        EXPECT_LE(seenMin, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenMax, hi - (hi - lo) * 0.01f);
    }
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = rng.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    // Unit is half-open: the ad simulation compares it with rates, so a rate of 1 must always pass.
    double unitLow = 1.0, unitHigh = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const double value = rng.Unit();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        unitLow = std::min(unitLow, value);
        unitHigh = std::max(unitHigh, value);
    }
    EXPECT_LT(unitLow, 0.001);
    EXPECT_GT(unitHigh, 0.999);
}

}  // namespace
}  // namespace engine
