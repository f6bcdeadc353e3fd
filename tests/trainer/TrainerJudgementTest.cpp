/*
 * Tests the rules that turn a finished trainer search into feedback for the player: the verdict on
 * a hold, the credits, cards and words shown, the streak line, the hint counter and the place of
 * the panel. No search runs here. Result builds a TrainerResult by hand with chosen sums, so that
 * each limit can be hit exactly, and JudgeHold is then asked about one hold. The remaining tests
 * call small functions with literal values on either side of a change.
 */
#include "trainer/TrainerJudgement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vp {
namespace {

// Reads the first five characters, so the text must have at least that many; whatever is not '1'
// counts as not held.
HoldPattern P(std::string_view text) {
    HoldPattern p{};
    for (std::size_t i = 0; i < 5; ++i) p[i] = text[i] == '1' ? 1 : 0;
    return p;
}

// All 32 patterns at 0 except the best and the player's, the best last as the sort leaves it.
TrainerResult Result(std::string_view best, int bestSum, std::string_view player, int playerSum,
                     float winPerc = 0.5f) {
    TrainerResult r;
    for (int k = 0; k < 32; ++k) r.entries[k] = {TrainerSearch::PatternAt(k), 0};
    for (TrainerEntry& e : r.entries) {
        if (e.pattern == P(player)) e.sum = playerSum;
        // Written after the player's sum, so the best sum stands if both texts name the same
        // pattern.
        if (e.pattern == P(best)) e.sum = bestSum;
    }
    // The swap keeps all 32 patterns present once. For "11000" it exchanges entry 7 with entry 31,
    // so "00000" moves to place 7. The other entries stay in pattern order and are not sorted by
    // sum.
    auto last = std::find_if(r.entries.begin(), r.entries.end(),
                             [&](const TrainerEntry& e) { return e.pattern == P(best); });
    std::iter_swap(last, r.entries.end() - 1);
    r.winPerc = winPerc;
    return r;
}

TEST(TrainerJudgement, TheRecommendedHoldIsOptimalWithoutARatio) {
    // The hold judged is the best one itself; the 0 belongs to "10000", which is not asked about
    // here.
    const auto v = JudgeHold(Result("11000", 1000, "10000", 0), P("11000"), 0);
    EXPECT_TRUE(v.optimal);
    EXPECT_EQ(v.trainerCardsHolded, P("11000"));
}

TEST(TrainerJudgement, ToleranceIsSixPercentOrTenWithExactlyTwoWildCards) {
    struct Case {
        int playerSum;
        int wilds;
        bool optimal;
    };
    const Case cases[] = {
        {950, 0, true},  {940, 0, true},  {930, 0, false},  // 5 %, exactly 6 %, 7 %
        {910, 2, true},  {900, 2, true},  {890, 2, false},  // 9 %, exactly 10 %, 11 %
        {910, 1, false}, {910, 3, false}, {910, 4, false},  // only two wilds widen it
        {1000, 0, true},                                    // an equal estimate
    };
    for (const Case& c : cases) {
        // The shortfall is measured against the best sum: 940 of 1000 is 6 % short and still
        // passes, 930 is 7 % short and fails.
        const auto v = JudgeHold(Result("11000", 1000, "10000", c.playerSum), P("10000"), c.wilds);
        EXPECT_EQ(v.optimal, c.optimal) << c.playerSum << " with " << c.wilds << " wild cards";
        // An accepted hold is returned as the player made it, a rejected one is replaced by the
        // best hold.
        EXPECT_EQ(v.trainerCardsHolded, c.optimal ? P("10000") : P("11000"));
    }
}

TEST(TrainerJudgement, HoldingNothingIsAcceptedOnlyBelowAWinPercOf014) {
    // With a sum of 0 against 1000 the hold is 100 % short, so the tolerance cannot accept it and
    // only the win percentage decides. The limit is exclusive: 0.14 itself is refused.
    EXPECT_TRUE(JudgeHold(Result("11000", 1000, "00000", 0, 0.13f), P("00000"), 0).optimal);
    EXPECT_FALSE(JudgeHold(Result("11000", 1000, "00000", 0, 0.14f), P("00000"), 0).optimal);
    // Not for another hold, however low the return.
    EXPECT_FALSE(JudgeHold(Result("11000", 1000, "10000", 0, 0.01f), P("10000"), 0).optimal);
}

TEST(TrainerJudgement, WhenEveryHoldIsEstimatedAtNothingThePlayersHoldIsOptimal) {
    // The best sum is 0: the ratio would be 0 / 0. Whatever was held is as good as the best.
    const auto v = JudgeHold(Result("11111", 0, "10100", 0, 0.5f), P("10100"), 0);
    EXPECT_TRUE(v.optimal);
    EXPECT_EQ(v.trainerCardsHolded, P("10100"));
}

TEST(TrainerJudgement, PlayerCreditsComeFromTheMatchingEntryOrAreZero) {
    const auto r = Result("11000", 1000, "10010", 420);
    EXPECT_EQ(GetPlayerCreditsFromTrainer(r, P("10010")), 420);
    // A 2 occurs in no pattern, so nothing matches. The caller gets 0, the same value as for a
    // hold whose sum really is 0.
    EXPECT_EQ(GetPlayerCreditsFromTrainer(r, HoldPattern{2, 0, 0, 0, 0}), 0);  // "NOT found!"
}

TEST(TrainerJudgement, NotOptimalCardsShowTheHeldDealtCardsAndBacks) {
    const std::array<Card, 5> deal{Card(Suit::Club, Value::WildTwo),
                                   Card(Suit::Diamond, Value::Jack),
                                   Card(Suit::Heart, Value::Seven), Card(Suit::Spade, Value::Jack),
                                   Card(Suit::Club, Value::Five)};
    const auto cards = TrainerHoldCards(deal, P("11010"));
    EXPECT_TRUE(SameCard(cards[0], deal[0]));
    EXPECT_TRUE(SameCard(cards[1], deal[1]));
    // The back is the fixed card Club/Nothing, whatever was dealt there: the seven of hearts turns
    // into it just as the five of clubs does.
    EXPECT_TRUE(SameCard(cards[2], Card(Suit::Club, Value::Nothing)));
    EXPECT_TRUE(SameCard(cards[3], deal[3]));
    EXPECT_TRUE(SameCard(cards[4], Card(Suit::Club, Value::Nothing)));
}

TEST(TrainerJudgement, BestHoldInWordsNamesTheHeldCardsOrDrawingFive) {
    const Card back(Suit::Club, Value::Nothing);
    struct Case {
        std::array<Card, 5> cards;
        const char* words;
    };
    // Backs are skipped and the held cards keep their dealt order. A wild two reads like a plain 2
    // with its suit, while the joker has no suit.
    const Case cases[] = {
        {{back, Card(Suit::Heart, Value::Queen), back, Card(Suit::Club, Value::Queen), back},
         "BEST: HOLD Q\u2665 Q\u2663"},
        {{back, back, back, back, back}, "BEST: DRAW FIVE"},
        {{Card(Suit::Spade, Value::Ten), Card(Suit::Diamond, Value::Ace),
          Card(Suit::Club, Value::WildTwo), Card(Suit::Club, Value::Joker),
          Card(Suit::Heart, Value::Two)},
         "BEST: HOLD 10\u2660 A\u2666 2\u2663 JOKER 2\u2665"},
    };
    for (const Case& c : cases) EXPECT_EQ(BestHoldText(c.cards), c.words);
}

TEST(TrainerJudgement, StreakLineFromTheSecondOptimalHoldInARow) {
    TrainerStreak streak;
    EXPECT_FALSE(streak.OnOptimal());
    EXPECT_TRUE(streak.OnOptimal());
    EXPECT_EQ(streak.StreakText(), "2 IN A ROW");
    streak.OnNotOptimal();
    // The miss has reset the count, so this hold is the first of a new streak and earns no line.
    EXPECT_FALSE(streak.OnOptimal());
}

TEST(TrainerJudgement, HintHiddenFromTheSixthNotOptimalFeedbackAndAfterATouch) {
    int stored = 0;
    for (int k = 1; k <= 5; ++k) {
        stored = TrainerTooltipCounterAfterNotOptimal(stored);
        EXPECT_FALSE(IsTrainerTooltipHidden(stored)) << k;
    }
    stored = TrainerTooltipCounterAfterNotOptimal(stored);
    EXPECT_TRUE(IsTrainerTooltipHidden(stored));
    EXPECT_TRUE(IsTrainerTooltipHidden(kTrainerTooltipTouched));
    // The counter must not wrap at its upper end: a plain increment of INT32_MAX would overflow a
    // signed int, and a negative count could bring the hint back.
    EXPECT_TRUE(IsTrainerTooltipHidden(TrainerTooltipCounterAfterNotOptimal(INT32_MAX)));
}

TEST(TrainerJudgement, PanelGoesBelowUpperRowsAndAboveLowerOnes) {
    // The gap depends on the number of rows, and the samples sit at its changes: 8 up to eight
    // rows, 3 for nine to eleven, 7 for twelve and thirteen, 8 again at fourteen.
    EXPECT_EQ(TrainerRowGap(8), 8);
    EXPECT_EQ(TrainerRowGap(9), 3);
    EXPECT_EQ(TrainerRowGap(11), 3);
    EXPECT_EQ(TrainerRowGap(12), 7);
    EXPECT_EQ(TrainerRowGap(13), 7);
    EXPECT_EQ(TrainerRowGap(14), 8);
    // h = 40 / 2 + 100 / 2 = 70; ten rows: c = 3.
    const auto upper = PlaceTrainerPanelBesideRow(40.0f, 100.0f, 10, -189.0f);
    EXPECT_TRUE(upper.top);
    EXPECT_FLOAT_EQ(upper.y, -67.0f);
    const auto lower = PlaceTrainerPanelBesideRow(40.0f, 100.0f, 10, -190.0f);
    EXPECT_FALSE(lower.top);
    EXPECT_FLOAT_EQ(lower.y, 73.0f);
    EXPECT_FLOAT_EQ(TrainerPanelYWithoutRow(false, false), 338.0f);
    EXPECT_FLOAT_EQ(TrainerPanelYWithoutRow(true, true), 317.0f);
    EXPECT_FLOAT_EQ(TrainerPanelYWithoutRow(true, false), 295.0f);
}

}  // namespace
}  // namespace vp
