#include "trainer/TrainerSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "support/HandHelpers.h"
#include "support/ShuffleTally.h"
#include "trainer/TrainerRandom.h"

namespace vp {
namespace {

using test::Hand;
using test::Variant;

// Answers a fixed value and records every upper bound asked for.
class ScriptedRange final : public RangeGenerator {
  public:
    int answer = 0;
    std::vector<int> bounds;
    int Range(int minInclusive, int maxExclusive) override {
        bounds.push_back(maxExclusive);
        return std::min(minInclusive + answer, maxExclusive - 1);
    }
};

std::vector<std::string> gLines;
void Collect(std::string_view line) {
    gLines.emplace_back(line);
}

std::string PatternText(const HoldPattern& p) {
    std::string s;
    for (int f : p) s += static_cast<char>('0' + f);
    return s;
}

struct Searched {
    std::unique_ptr<Paytable> paytable;
    TrainerResult result;
    std::array<int, 5> resultHand{};
};

Searched Search(std::string_view variant, std::string_view cards, int bet, std::uint64_t seed) {
    Searched s;
    s.paytable = Variant(variant);
    const auto hand = Hand(*s.paytable, cards);
    TrainerRandom random(seed);
    HandDetector detector;
    TrainerSearch search(random, detector);
    EXPECT_TRUE(search.Begin(*s.paytable, bet, hand, PileWithoutHand(*s.paytable->deck, hand)));
    search.RunToEnd();
    EXPECT_TRUE(search.IsDone());
    s.result = search.Result();
    s.resultHand = search.ResultHand();
    return s;
}

const TrainerEntry& EntryFor(const TrainerResult& r, std::string_view pattern) {
    for (const TrainerEntry& e : r.entries) {
        if (PatternText(e.pattern) == pattern) return e;
    }
    throw std::invalid_argument("no entry " + std::string(pattern));
}

TEST(TrainerSearch, EvaluatesOnePatternPerStepFromHoldAllDownToHoldNone) {
    EXPECT_EQ(PatternText(TrainerSearch::PatternAt(0)), "11111");
    EXPECT_EQ(PatternText(TrainerSearch::PatternAt(1)), "11110");
    EXPECT_EQ(PatternText(TrainerSearch::PatternAt(2)), "11101");
    EXPECT_EQ(PatternText(TrainerSearch::PatternAt(15)), "10000");
    EXPECT_EQ(PatternText(TrainerSearch::PatternAt(16)), "01111");
    EXPECT_EQ(PatternText(TrainerSearch::PatternAt(31)), "00000");

    const auto p = Variant("JACKS OR BETTER");
    const auto hand = Hand(*p, "3c Jd 7h Js 5c");
    TrainerRandom random(3);
    HandDetector detector;
    TrainerSearch search(random, detector);
    ASSERT_TRUE(search.Begin(*p, 1, hand, PileWithoutHand(*p->deck, hand)));
    for (int k = 0; k < TrainerSearch::kPatternCount; ++k) {
        search.StepPattern();
        ASSERT_EQ(search.PatternsEvaluated(), k + 1);
        EXPECT_EQ(search.HoldCombinations()[k], TrainerSearch::PatternAt(k)) << k;
        EXPECT_FALSE(search.IsDone());
    }
    search.StepPattern();  // the final sort is a step of its own
    EXPECT_TRUE(search.IsDone());
    EXPECT_FALSE(search.IsRunning());
    // Every pattern exactly once, sums ascending.
    std::vector<std::string> seen;
    for (const TrainerEntry& e : search.Result().entries) seen.push_back(PatternText(e.pattern));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 32u);
    EXPECT_TRUE(
        std::is_sorted(search.Result().entries.begin(), search.Result().entries.end(),
                       [](const TrainerEntry& a, const TrainerEntry& b) { return a.sum < b.sum; }));
}

TEST(TrainerSearch, ShuffleDrawsEachPartnerFromItselfAndEveryEarlierEntry) {
    // Partner 0 every time: position 3 with 0, 2 with 0, 1 with 0 turns abcd into bcda.
    ScriptedRange zero;
    std::array<int, 4> cards{10, 11, 12, 13};
    TrainerSearch::ShuffleDeck(cards, zero);
    EXPECT_EQ(cards, (std::array<int, 4>{11, 12, 13, 10}));
    EXPECT_EQ(zero.bounds, (std::vector<int>{4, 3, 2}));
    // The next shuffle goes on from there.
    TrainerSearch::ShuffleDeck(cards, zero);
    EXPECT_EQ(cards, (std::array<int, 4>{12, 13, 10, 11}));
    // The highest partner is the entry itself: every card stays.
    ScriptedRange top;
    top.answer = 100;
    TrainerSearch::ShuffleDeck(cards, top);
    EXPECT_EQ(cards, (std::array<int, 4>{12, 13, 10, 11}));
}

TEST(TrainerSearch, ShuffleIsUniformWithTheSearchsOwnGenerator) {
    // Four codes shuffled again and again from wherever the last shuffle left them, as the
    // search does: each result, taken relative to the order before it, is one of the 24 orders.
    TrainerRandom random(7);
    test::ShuffleTally small;
    std::array<int, 4> cards{0, 1, 2, 3};
    for (int n = 0; n < 24000; ++n) {
        const auto before = cards;
        TrainerSearch::ShuffleDeck(cards, random);
        std::vector<int> order;
        for (int c : cards)
            order.push_back(
                static_cast<int>(std::find(before.begin(), before.end(), c) - before.begin()));
        small.Add(order);
    }
    small.ExpectEveryOrderEquallyOften();
    small.ExpectFixedPointsAtTheUniformRate();
    small.ExpectShareWithoutFixedPoint(9.0 / 24.0);

    // A pile of 47, as after a deal: a one-card draw comes up again in the next sample one
    // time in 47, fixed points come at the uniform rate, and the codes stay a permutation.
    std::array<int, 47> pile{};
    std::iota(pile.begin(), pile.end(), 0);
    test::ShuffleTally large;
    int repeatedTop = 0;
    constexpr int kShuffles = 20000;
    for (int round = 0; round < kShuffles; ++round) {
        const auto before = pile;
        TrainerSearch::ShuffleDeck(pile, random);
        repeatedTop += pile[0] == before[0] ? 1 : 0;
        std::vector<int> order(pile.size());
        for (std::size_t i = 0; i < pile.size(); ++i)
            order[i] =
                static_cast<int>(std::find(before.begin(), before.end(), pile[i]) - before.begin());
        large.Add(order);
        auto sorted = pile;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 47; ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
    const double p = 1.0 / 47;
    EXPECT_NEAR(repeatedTop, kShuffles * p, 4 * std::sqrt(kShuffles * p * (1 - p)));
    large.ExpectFixedPointsAtTheUniformRate();
    large.ExpectShareWithoutFixedPoint(0.36787944);
}

TEST(TrainerSearch, GeneratorDrawsStayInRangeAndCoverIt) {
    TrainerRandom random(11);
    std::array<int, 6> counts{};
    for (int k = 0; k < 60000; ++k) {
        const int v = random.Range(2, 8);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 8);
        ++counts[static_cast<std::size_t>(v - 2)];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);

    // The partners of a 47-entry shuffle: partner k from 0..46 - k, the top value included.
    std::array<int, 46> partners{};
    std::array<bool, 46> reachedTop{};
    for (int round = 0; round < 2000; ++round) {
        random.DrawPartners(partners);
        for (std::size_t k = 0; k < partners.size(); ++k) {
            ASSERT_GE(partners[k], 0);
            ASSERT_LE(partners[k], static_cast<int>(partners.size() - k));
            reachedTop[k] = reachedTop[k] || partners[k] == static_cast<int>(partners.size() - k);
        }
    }
    for (std::size_t k = 0; k < reachedTop.size(); ++k) EXPECT_TRUE(reachedTop[k]) << k;
}

TEST(TrainerSearch, QuicksortLeavesTheFirstOfEqualTopSumsLast) {
    // Traced by hand: the pivot is 9 (index 1); the first pass swaps index 1 with 3, so of the
    // two nines the one that came first ends last. A stable sort would end with C.
    std::array<int, 4> values{5, 9, 9, 1};
    std::array<HoldPattern, 4> patterns{
        {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}}};
    TrainerSearch::Quicksort(values, patterns, 0, 3);
    EXPECT_EQ(values, (std::array<int, 4>{1, 5, 9, 9}));
    EXPECT_EQ(PatternText(patterns[0]), "00010");
    EXPECT_EQ(PatternText(patterns[1]), "10000");
    EXPECT_EQ(PatternText(patterns[2]), "00100");
    EXPECT_EQ(PatternText(patterns[3]), "01000");

    // Three equal values: pivot index 1; the pass swaps 0 with 2 and meets at 1.
    std::array<int, 3> same{7, 7, 7};
    std::array<HoldPattern, 3> sp{{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}}};
    TrainerSearch::Quicksort(same, sp, 0, 2);
    EXPECT_EQ(PatternText(sp[2]), "10000");
    EXPECT_EQ(PatternText(sp[0]), "00100");
}

TEST(TrainerSearch, TrimmedSumDropsTenSamplesAtEachEnd) {
    std::array<int, 1000> samples{};
    std::iota(samples.rbegin(), samples.rend(), 0);  // 999 down to 0
    // 0 + .. + 999 less 0..9 and 990..999.
    EXPECT_EQ(TrainerSearch::TrimmedSum(samples), 499500 - 45 - 9945);

    // Ten paying samples are all dropped; the eleventh counts.
    samples.fill(0);
    for (int k = 0; k < 10; ++k) samples[static_cast<std::size_t>(k * 97)] = 800;
    EXPECT_EQ(TrainerSearch::TrimmedSum(samples), 0);
    samples.fill(0);
    for (int k = 0; k < 11; ++k) samples[static_cast<std::size_t>(k * 90)] = 800;
    EXPECT_EQ(TrainerSearch::TrimmedSum(samples), 800);
}

TEST(TrainerSearch, HoldingAllFiveGives980TimesThePayAtTheBet) {
    // A dealt royal flush: every one of the 1000 draws keeps it; bet 5 reads the fifth column.
    const auto s = Search("JACKS OR BETTER", "Ts Js Qs Ks As", 5, 1);
    const int royal5 = s.paytable->rows[0].payColumn5;
    EXPECT_EQ(EntryFor(s.result, "11111").sum, 980 * royal5);
    EXPECT_EQ(PatternText(s.result.Recommended().pattern), "11111");
    const auto s1 = Search("JACKS OR BETTER", "Ts Js Qs Ks As", 1, 1);
    EXPECT_EQ(EntryFor(s1.result, "11111").sum, 980 * s1.paytable->rows[0].payColumn1);
    // A pat royal held is worth far more than any draw to it.
    EXPECT_LT(s.result.entries[30].sum, 980 * royal5 / 10);
}

TEST(TrainerSearch, HeldWildCardsStay999AndFewerCardsWinTheLoggedTie) {
    // Four wild twos are four deuces whatever comes with them: holding all five and holding
    // the four twos tie on every sample. The diagnostic choice takes the hold with fewer cards.
    const auto s = Search("DEUCES WILD", "2c 2d 2h 2s 5c", 1, 5);
    const int fourDeuces = EntryFor(s.result, "11111").sum;
    EXPECT_GT(fourDeuces, 0);
    EXPECT_EQ(EntryFor(s.result, "11110").sum, fourDeuces);
    EXPECT_EQ(s.resultHand, (std::array<int, 5>{999, 999, 999, 999, -1}));
    EXPECT_EQ(s.result.Recommended().sum, fourDeuces);
}

TEST(TrainerSearch, WinPercIsTheTotalOverBetTimes32000InSinglePrecision) {
    const auto s = Search("DEUCES WILD", "2c Jd 7h Js 5c", 3, 9);
    float total = 0.0f;
    for (const TrainerEntry& e : s.result.entries) total += static_cast<float>(e.sum);
    EXPECT_EQ(s.result.winPerc, total / static_cast<float>(3 * 1000 * 32));
    EXPECT_GT(s.result.winPerc, 0.0f);
}

TEST(TrainerSearch, ASeedRepeatsTheWholeResult) {
    const auto a = Search("JOKER POKER", "X Td 7h Ks 5c", 2, 42);
    const auto b = Search("JOKER POKER", "X Td 7h Ks 5c", 2, 42);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(a.result.entries[k].pattern, b.result.entries[k].pattern);
        EXPECT_EQ(a.result.entries[k].sum, b.result.entries[k].sum);
    }
    EXPECT_EQ(a.result.winPerc, b.result.winPerc);
    EXPECT_EQ(a.resultHand, b.resultHand);
}

TEST(TrainerSearch, WritesItsDiagnosticLines) {
    gLines.clear();
    const auto p = Variant("DEUCES WILD");
    const auto hand = Hand(*p, "2c Jd 7h Js 5c");
    TrainerRandom random(1);
    HandDetector detector;
    TrainerSearch search(random, detector, TrainerLog{&Collect, &Collect});
    ASSERT_TRUE(search.Begin(*p, 1, hand, PileWithoutHand(*p->deck, hand)));
    ASSERT_EQ(gLines.size(), 2u);
    EXPECT_EQ(gLines[0], "Start trainer for: DEUCES WILD");
    EXPECT_EQ(gLines[1],
              "HAND: WildTwo/Club - Jack/Diamond - Seven/Heart - Jack/Spade - Five/Club");
    search.RunToEnd();
    ASSERT_EQ(gLines.size(), 5u);
    EXPECT_EQ(gLines[2].rfind("Return value: ", 0), 0u);
    EXPECT_EQ(gLines[3].rfind("Optimal Choice: ", 0), 0u);
    // Five codes each followed by " | ": a held wild two is 999, a replaced card -1.
    EXPECT_EQ(std::count(gLines[3].begin(), gLines[3].end(), '|'), 5);
    EXPECT_EQ(gLines[4].rfind("Time: ", 0), 0u);
}

TEST(TrainerSearch, RefusesABadBetOrPileWithAnErrorLine) {
    gLines.clear();
    const auto p = Variant("JACKS OR BETTER");
    const auto hand = Hand(*p, "3c Jd 7h Js 5c");
    const auto pile = PileWithoutHand(*p->deck, hand);
    TrainerRandom random(1);
    HandDetector detector;
    TrainerSearch search(random, detector, TrainerLog{nullptr, &Collect});
    EXPECT_FALSE(search.Begin(*p, 0, hand, pile));
    EXPECT_FALSE(search.Begin(*p, 6, hand, pile));
    EXPECT_FALSE(search.Begin(*p, 1, hand, std::span<const Card>(pile.data(), 4)));
    EXPECT_EQ(gLines.size(), 3u);
    EXPECT_FALSE(search.IsRunning());
    search.StepPattern();  // nothing to do
    EXPECT_EQ(search.PatternsEvaluated(), 0);
}

TEST(TrainerSearch, PileIsTheDeckLessTheHandInDeckOrder) {
    const auto p = Variant("JOKER POKER");
    const auto hand = Hand(*p, "X Td 7h Ks 5c");
    const auto pile = PileWithoutHand(*p->deck, hand);
    ASSERT_EQ(pile.size(), 48u);
    EXPECT_EQ(pile.front().Code(), Card(Suit::Club, Value::Two).Code());  // the joker is dealt
    EXPECT_EQ(pile.back().Code(), Card(Suit::Spade, Value::Ace).Code());
    for (const Card& c : pile) {
        for (const Card& h : hand) EXPECT_FALSE(SameCard(c, h));
    }
}

}  // namespace
}  // namespace vp
