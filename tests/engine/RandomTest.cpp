#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace vp {
namespace {

std::vector<int> Draws(int n, int lo, int hi) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(Random::Range(lo, hi));
    return v;
}

TEST(RandomTest, ASeedRepeatsItsSequenceOnEveryBuild) {
    // Pinned values: a --seed given in a bug report must replay the same deals on any machine.
    Random::Seed(42);
    EXPECT_EQ(Random::CurrentSeed(), 42u);
    EXPECT_EQ(Draws(10, 0, 52), (std::vector<int>{39, 33, 39, 7, 46, 4, 29, 19, 14, 20}));
    Random::Seed(42);
    EXPECT_EQ(Draws(4, INT_MIN, INT_MAX),
              (std::vector<int>{1095884668, 597135289, 1082955390, -1562196929}));

    Random::Seed(7);
    const std::vector<int> a = Draws(100, 0, 1000);
    Random::Seed(7);
    EXPECT_EQ(Draws(100, 0, 1000), a);
    Random::Seed(8);
    EXPECT_NE(Draws(100, 0, 1000), a);
}

TEST(RandomTest, TheSharedGeneratorAndAnOwnGeneratorGiveOneSequence) {
    // Draws through Random and through Shared() interleave as one sequence, and a generator of
    // one's own with the same seed repeats it.
    Random::Seed(42);
    RandomGenerator& shared = Random::Shared();
    std::vector<int> mixed;
    for (int i = 0; i < 5; ++i) {
        mixed.push_back(Random::Range(0, 52));
        mixed.push_back(shared.Range(0, 52));
    }
    RandomGenerator own(42);
    EXPECT_EQ(own.CurrentSeed(), 42u);
    std::vector<int> alone;
    for (int i = 0; i < 10; ++i) alone.push_back(own.Range(0, 52));
    EXPECT_EQ(mixed, alone);
    EXPECT_EQ(alone, (std::vector<int>{39, 33, 39, 7, 46, 4, 29, 19, 14, 20}));
}

TEST(RandomTest, SystemSeedsDiffer) {
    Random::SeedFromSystem();
    const std::uint64_t first = Random::CurrentSeed();
    const std::vector<int> a = Draws(20, 0, 1 << 30);
    Random::SeedFromSystem();
    EXPECT_NE(Random::CurrentSeed(), first);
    EXPECT_NE(Draws(20, 0, 1 << 30), a);
}

TEST(RandomTest, RangeIncludesTheLowerBoundAndExcludesTheUpper) {
    Random::Seed(1);
    struct Bounds {
        int lo;
        int hi;
    };
    for (const Bounds b :
         {Bounds{0, 1}, Bounds{0, 2}, Bounds{-3, 3}, Bounds{5, 6}, Bounds{INT_MIN, INT_MIN + 2},
          Bounds{INT_MAX - 2, INT_MAX}, Bounds{INT_MIN, INT_MAX}}) {
        bool sawLo = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(b.lo, b.hi);
            ASSERT_GE(v, b.lo);
            ASSERT_LT(v, b.hi);
            sawLo = sawLo || v == b.lo;
        }
        if (static_cast<long long>(b.hi) - b.lo <= 6) {
            EXPECT_TRUE(sawLo) << b.lo << ".." << b.hi;
        }
    }
}

TEST(RandomTest, AnEmptyRangeGivesTheLowerBound) {
    EXPECT_EQ(Random::Range(0, 0), 0);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, EveryValueOfARangeIsEquallyLikely) {
    // The shuffle's partner draw over 0..i (i = 50): a chi-square test over 51 cells at 0.1%
    // significance.
    Random::Seed(2024);
    constexpr int kCells = 51;
    constexpr int kDraws = 51 * 2000;
    std::array<int, kCells> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(Random::Range(0, kCells))];
    const double expected = static_cast<double>(kDraws) / kCells;
    double chi2 = 0;
    for (const int c : counts) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 86.66);  // chi-square, 50 degrees of freedom, p = 0.001

    // A width just above 2^31 is where a modulo would favour the low half most.
    int low = 0;
    constexpr int kWide = 20000;
    for (int i = 0; i < kWide; ++i) low += Random::Range(INT_MIN, INT_MAX) < -1 ? 1 : 0;
    EXPECT_NEAR(low, kWide / 2, 4 * 71);  // four standard deviations
}

TEST(RandomTest, ValueLiesInTheUnitInterval) {
    Random::Seed(3);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace vp
