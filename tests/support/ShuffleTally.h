#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "cards/Card.h"

namespace vp::test {

// What a uniform shuffle must show, counted over many shuffles: every order of a four-entry
// pile equally often (a chi-square test over its 24 orders), and fixed points at the uniform
// rate (one a shuffle on average, whatever the pile's size; no fixed point at all in 9 of 24
// shuffles of four entries, and in about 1/e of the shuffles of a large pile).
class ShuffleTally {
  public:
    // order[i] is the position, before the shuffle, of the entry that ends at position i.
    void Add(const std::vector<int>& order) {
        ++shuffles;
        int fixed = 0;
        for (std::size_t i = 0; i < order.size(); ++i) fixed += order[i] == static_cast<int>(i);
        fixedPoints += fixed;
        if (fixed == 0) ++withoutFixedPoint;
        if (order.size() == 4) ++counts[static_cast<std::size_t>(Rank(order))];
    }

    // Over the 24 orders of a four-entry pile; below 49.73 with probability 0.999 (23 degrees
    // of freedom) when the shuffle is uniform.
    double ChiSquare() const {
        const double expected = shuffles / 24.0;
        double chi2 = 0;
        for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
        return chi2;
    }
    static constexpr double kChiSquareBound = 49.73;

    // Fixed points: mean 1 and variance 1 a shuffle (for piles of two or more), so the total
    // lies within four standard deviations of the number of shuffles.
    void ExpectFixedPointsAtTheUniformRate() const {
        EXPECT_NEAR(fixedPoints, shuffles, 4.0 * std::sqrt(static_cast<double>(shuffles)))
            << fixedPoints << " fixed points in " << shuffles << " shuffles";
    }
    // The share of shuffles that leave no entry in place: p = 9/24 for four entries, about
    // 1/e for a large pile; within four standard deviations.
    void ExpectShareWithoutFixedPoint(double p) const {
        const double n = shuffles;
        EXPECT_NEAR(withoutFixedPoint, n * p, 4.0 * std::sqrt(n * p * (1 - p)))
            << withoutFixedPoint << " of " << shuffles << " shuffles left no entry in place";
    }
    // Every one of the 24 orders came out, and the counts pass the chi-square test.
    void ExpectEveryOrderEquallyOften() const {
        for (std::size_t k = 0; k < counts.size(); ++k)
            EXPECT_GT(counts[k], 0) << "order " << k << " never came out";
        EXPECT_LT(ChiSquare(), kChiSquareBound);
    }

    int shuffles = 0;
    int fixedPoints = 0;
    int withoutFixedPoint = 0;
    std::array<int, 24> counts{};

  private:
    // The order's index among the 24, by its Lehmer code.
    static int Rank(const std::vector<int>& order) {
        int rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            int smaller = 0;
            for (std::size_t j = i + 1; j < order.size(); ++j) smaller += order[j] < order[i];
            rank = rank * static_cast<int>(order.size() - i) + smaller;
        }
        return rank;
    }
};

// The order a deal made of the pile `before`: where each dealt card, then each card left in the
// pile, stood before the shuffle (-1 for a card that was not there).
inline std::vector<int> DealtOrder(const std::vector<Card>& before, const std::array<Card, 5>& hand,
                                   const std::vector<Card>& pile) {
    std::vector<int> order;
    const auto place = [&](const Card& c) {
        const auto at = std::find_if(before.begin(), before.end(),
                                     [&c](const Card& b) { return SameCard(b, c); });
        order.push_back(at == before.end() ? -1 : static_cast<int>(at - before.begin()));
    };
    for (const Card& c : hand) place(c);
    for (const Card& c : pile) place(c);
    return order;
}

}  // namespace vp::test
