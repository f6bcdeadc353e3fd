/*
 * Checks the money helpers and the rules of one round without any screen: bankroll storage, payout
 * ticker, card pile, hand evaluation and double-up comparison. The bankroll, the denomination and
 * the current paytable are static and shared by all rounds, while the pile, the hand and the
 * pending credits belong to one round object. A payout goes to the store at once but reaches the
 * visible bankroll credit by credit, so the tests compare both after each step. Pile tests follow
 * the order refill, shuffle, deal, draw, return. Evaluation takes a flag that separates a preview
 * of the dealt hand from the paid final result.
 */
#include "game/GameRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "Halyard/PrefKeys.h"
#include "cards/HandDetector.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/Money.h"
#include "support/HandHelpers.h"
#include "support/ShuffleTally.h"

namespace vp {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Statics and preferences outlive a single test, so each test starts from an empty in-memory
// store, 2000 coins at 5 coins a credit, and a fixed random seed that makes shuffles repeatable.
class GameRoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::OpenInMemory();
        GameRound::CurrentPaytable = test::Variant("JACKS OR BETTER");
        GameRound::coins = 2000;
        GameRound::coinsPerBet = 5;
        Random::Seed(7);
    }
    // The paytable is static; without the reset it would leak into whatever test runs next in the
    // process.
    void TearDown() override { GameRound::CurrentPaytable.reset(); }

    // The text is read against the current paytable, so that must be set before a hand is built.
    void SetHand(std::string_view text) {
        round.hand = test::Hand(*GameRound::CurrentPaytable, text);
    }

    GameRound round;
};

// Amounts are in cents and fractions are cut, not rounded: 99999 is 999.99 dollars and shows as
// $999, and one cent more switches to the k form.
TEST(MoneyTest, DenominationTexts) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "1\u00a2"},  {5, "5\u00a2"},      {25, "25\u00a2"},   {99, "99\u00a2"},
        {100, "$1"},     {500, "$5"},         {25000, "$250"},    {99999, "$999"},
        {100000, "$1k"}, {99999999, "$999k"}, {100000000, "$1M"}, {1000000000, "$1M"},
        {kMax, "$9M"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(DenominationText(n), text) << n;
}

// A sum past the 64-bit maximum must stop there, since signed overflow is undefined in C++ and a
// wrapped result would turn a fortune into a debt.
TEST(MoneyTest, BankrollArithmeticSaturatesAtTheTop) {
    EXPECT_EQ(AddToBankroll(100, 5), 105);
    EXPECT_EQ(AddToBankroll(kMax - 2, 5), kMax);
    EXPECT_EQ(AddToBankroll(kMax, 1), kMax);
    // Anything at or below -2^62 after a payout is taken as wrapped.
    EXPECT_EQ(AddToBankroll(kBankrollWrapFloor - 10, 10), kMax);
    // One coin above the floor counts as a real, if huge, debt and is returned unchanged.
    EXPECT_EQ(AddToBankroll(kBankrollWrapFloor - 10, 11), kBankrollWrapFloor + 1);
    EXPECT_EQ(CreditsToCoins(4000, 100000000), 400000000000LL);
    // 4000 times half the maximum does not fit in 64 bits, so the product is capped as well.
    EXPECT_EQ(CreditsToCoins(4000, kMax / 2), kMax);
}

// The whole text must be one integer in range: trailing characters, a fraction, an empty text and
// a number too large for 64 bits all give no value instead of a partial one.
TEST(MoneyTest, ParseBankroll) {
    EXPECT_EQ(ParseBankroll("2000"), 2000);
    EXPECT_EQ(ParseBankroll("-15"), -15);
    EXPECT_EQ(ParseBankroll("9223372036854775807"), kMax);
    for (const char* bad : {"", "abc", "12x", "99999999999999999999", "1.5"})
        EXPECT_FALSE(ParseBankroll(bad).has_value()) << bad;
}

TEST_F(GameRoundTest, FirstStartWritesTheStartingBankroll) {
    // Neither value comes from the store, which is still empty; both must be overwritten by the
    // defaults.
    GameRound::coins = 0;
    GameRound::coinsPerBet = 77;
    GameRound::LoadBankroll();
    EXPECT_EQ(GameRound::coins, 2000);
    EXPECT_EQ(GameRound::coinsPerBet, 5);
    EXPECT_EQ(PrefKeys::coins.Get(), "2000");
}

TEST_F(GameRoundTest, StoredValuesAreReadAndBadOnesReplaced) {
    // The bankroll is kept as text, and this amount would not fit in 32 bits.
    PrefKeys::coins.Set("123456789012");
    PrefKeys::coinsPerBet.Set(25);
    GameRound::LoadBankroll();
    EXPECT_EQ(GameRound::coins, 123456789012LL);
    EXPECT_EQ(GameRound::coinsPerBet, 25);

    // Unreadable text and a negative denomination fall back to the defaults, and the repaired
    // bankroll is also written back.
    PrefKeys::coins.Set("lots");
    PrefKeys::coinsPerBet.Set(-5);
    GameRound::LoadBankroll();
    EXPECT_EQ(GameRound::coins, 2000);
    EXPECT_EQ(PrefKeys::coins.Get(), "2000");
    EXPECT_EQ(GameRound::coinsPerBet, 5);
}

TEST_F(GameRoundTest, EveryBankrollChangeIsStored) {
    round.ReduceCoins(25);
    EXPECT_EQ(PrefKeys::coins.Get(), "1975");
    round.AddCoins(40);  // the ticker shows it arriving; the store has it banked at once
    EXPECT_EQ(GameRound::coins, 1975);
    // 40 coins at 5 coins a credit leave 8 credits to tick in.
    EXPECT_EQ(round.justWonCredits, 8);
    EXPECT_EQ(PrefKeys::coins.Get(), "2015");
    // One credit moves: the visible bankroll goes from 1975 to 1980, while the stored total stays
    // at 2015 because it already includes the payout.
    round.StepCoinTicker(0.02f);
    EXPECT_EQ(GameRound::coins, 1980);
    EXPECT_EQ(PrefKeys::coins.Get(), "2015");
    round.InstantGetCoinsFromTicker();
    EXPECT_EQ(GameRound::coins, 2015);
    EXPECT_EQ(PrefKeys::coins.Get(), "2015");
    EXPECT_EQ(round.justWonCredits, 0);
    // A store reopened behind our back still gets the next write.
    Preferences::OpenInMemory();
    // No credits are pending here, yet the call must still write the bankroll into the new, empty
    // store.
    round.InstantGetCoinsFromTicker();
    EXPECT_EQ(PrefKeys::coins.Get(), "2015");
}

TEST_F(GameRoundTest, BankingPastTheTopKeepsTheMaximum) {
    GameRound::coins = kMax - 3;
    round.AddCoins(50);
    round.InstantGetCoinsFromTicker();
    EXPECT_EQ(GameRound::coins, kMax);
    EXPECT_EQ(PrefKeys::coins.Get(), "9223372036854775807");

    // The same limit holds on the ticker's path: a single credit of 5 coins already passes the top
    // from 3 below it.
    GameRound::coins = kMax - 3;
    round.AddCoins(50);
    round.StepCoinTicker(0.02f);
    EXPECT_EQ(GameRound::coins, kMax);
}

// Time beyond the pace is not carried over: three 20 ms frames make 0.06 s, and the spare 0.01 s
// is dropped. With a carry the third credit would move at frame 6 instead of 7.
TEST_F(GameRoundTest, TickerMovesOneCreditPerFiftyMillisecondsAndAtMostOnePerFrame) {
    round.AddCoins(5 * 4);
    std::vector<int> movedAtFrame;
    for (int frame = 1; frame <= 12; ++frame)
        if (round.StepCoinTicker(0.02f).creditMoved) movedAtFrame.push_back(frame);
    // The first credit moves at once, then one every 0.05 s (every third 20 ms frame).
    EXPECT_EQ(movedAtFrame, (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(round.justWonCredits, 0);
    EXPECT_EQ(GameRound::coins, 2020);

    // Frames longer than the pace still move a single credit each.
    round.AddCoins(5 * 3);
    round.StepCoinTicker(1.0f);
    round.StepCoinTicker(1.0f);
    EXPECT_EQ(round.justWonCredits, 1);
}

TEST_F(GameRoundTest, TopPrizeSoundRepeatsEveryEighteenTenthsWhileTicking) {
    // 200 credits outlast the 4 s run, in which about 67 move, so the ticker never runs dry and
    // the replays fall near 1.8 s and 3.6 s.
    round.AddCoins(5 * 200);
    round.loopWinSound = true;
    int replays = 0;
    for (int frame = 0; frame < 200; ++frame)  // 4 s at 20 ms
        if (round.StepCoinTicker(0.02f).replayLoopSound) ++replays;
    EXPECT_EQ(replays, 2);
    round.InstantGetCoinsFromTicker();
    EXPECT_FALSE(round.loopWinSound);
}

TEST_F(GameRoundTest, ShuffleGivesEveryOrderOfASmallPileEquallyOften) {
    // Four cards, shuffled 24,000 times from the same order with the shared generator.
    const std::vector<Card> pile(GameRound::CurrentPaytable->deck->cards.begin(),
                                 GameRound::CurrentPaytable->deck->cards.begin() + 4);
    test::ShuffleTally tally;
    for (int n = 0; n < 24000; ++n) {
        round.deck = pile;
        round.ShuffleDeck();
        std::vector<int> order;
        for (const Card& c : round.deck) {
            // Each card is turned into its index in the unshuffled pile, so the tally sees a
            // permutation of 0 to 3.
            const auto at = std::find_if(pile.begin(), pile.end(),
                                         [&c](const Card& p) { return SameCard(p, c); });
            order.push_back(static_cast<int>(at - pile.begin()));
        }
        tally.Add(order);
    }
    // Four cards have 24 orders, so each is expected about 1000 times in 24,000 shuffles.
    tally.ExpectEveryOrderEquallyOften();
    tally.ExpectFixedPointsAtTheUniformRate();
    // 9 of the 24 orders leave no card in its original place.
    tally.ExpectShareWithoutFixedPoint(9.0 / 24.0);

    // A whole deck stays the same cards.
    round.RefillDeck(*GameRound::CurrentPaytable->deck);
    round.ShuffleDeck();
    const auto& source = GameRound::CurrentPaytable->deck->cards;
    EXPECT_TRUE(std::is_permutation(round.deck.begin(), round.deck.end(), source.begin(),
                                    source.end(), SameCard));
}

TEST_F(GameRoundTest, PileRulesOverARound) {
    round.RefillDeck(*GameRound::CurrentPaytable->deck);
    round.ShuffleDeck();
    round.DealCards();
    ASSERT_EQ(round.deck.size(), 47u);
    const std::vector<Card> rest(round.deck.begin(), round.deck.end());
    const auto dealt = round.hand;
    EXPECT_TRUE(std::equal(dealt.begin(), dealt.end(), round.dealHand.begin(), SameCard));

    // Replace cards 2 and 4 as the draw does.
    std::vector<Card> discards;
    // Indices 1 and 3 are the second and fourth cards. Each slot is emptied once its card is on
    // the dispose stack; otherwise the card would be in two places.
    for (int i : {1, 3}) {
        discards.push_back(round.hand[i]);
        round.disposeStack.push_back(round.hand[i]);
        round.hand[i] = Card{};
    }
    for (int i : {1, 3}) round.hand[i] = round.DrawTopCardFromDeck();
    const auto finalHand = round.hand;
    round.ReturnCardsUnderDeck();

    // 45 cards left after the two draws, 5 in the final hand and 2 discards make 52 again. Draws
    // come from the front of the pile, which is why the expected order skips the first two of the
    // rest.
    ASSERT_EQ(round.deck.size(), 52u);
    EXPECT_TRUE(round.disposeStack.empty());
    // Rest of the shuffled pile, the final hand, then the discards.
    std::vector<Card> expected(rest.begin() + 2, rest.end());
    expected.insert(expected.end(), finalHand.begin(), finalHand.end());
    expected.insert(expected.end(), discards.begin(), discards.end());
    EXPECT_TRUE(std::equal(round.deck.begin(), round.deck.end(), expected.begin(), SameCard));
}

TEST_F(GameRoundTest, PutCardOnTopMovesTheLastMatchAndIgnoresMisses) {
    round.deck = {Card(Suit::Club, Value::Two), Card(Suit::Heart, Value::Ace),
                  Card(Suit::Spade, Value::Nine), Card(Suit::Heart, Value::Ace)};
    round.deck[1].suit = Suit::Heart;
    // The nine leaves its place and goes to the front, and the cards that stood before it move
    // back by one. A card not in the pile changes nothing.
    round.PutCardOnTopOfDeck(Card(Suit::Spade, Value::Nine));
    EXPECT_TRUE(SameCard(round.deck[0], Card(Suit::Spade, Value::Nine)));
    EXPECT_TRUE(SameCard(round.deck[1], Card(Suit::Club, Value::Two)));
    const auto before = round.deck;
    round.PutCardOnTopOfDeck(Card(Suit::Diamond, Value::King));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), round.deck.begin(), SameCard));
    round.PutCardUnderDeck(Card{});  // an empty slot adds nothing
    EXPECT_EQ(round.deck.size(), 4u);
}

// The losing hand is judged second on purpose: with a shared detector it would replace the royal
// flush, and the last check would fail.
TEST_F(GameRoundTest, EachRoundJudgesWithItsOwnDetector) {
    // Two tables in one process: one round's evaluation leaves the other's detector, and the
    // hand it judged last, alone.
    SetHand("Ah Kh Qh Jh Th");
    round.EvaluateHand(false);
    GameRound other;
    other.hand = test::Hand(*GameRound::CurrentPaytable, "2c 7d 9h Js 4s");
    EXPECT_FALSE(other.EvaluateHand(false).paying);
    EXPECT_NE(&round.Detector(), &other.Detector());
    EXPECT_TRUE(CCRoyalFlush{}.isCombination(round.Detector().Prepared()));
}

// With the flag off the combination and its sound are reported, but no coins are won and even a
// royal flush is not marked as the highest hand.
TEST_F(GameRoundTest, PatHandIsShownWithoutPayment) {
    SetHand("Ah Kh Qh Jh Th");
    const HandResult r = round.EvaluateHand(false);
    // The round judges with its own detector: it holds the hand the round judged.
    EXPECT_TRUE(CCRoyalFlush{}.isCombination(round.Detector().Prepared()));
    EXPECT_TRUE(r.paying);
    EXPECT_STREQ(r.sound, "win5");
    EXPECT_EQ(round.justWonCoins, 0);
    EXPECT_EQ(round.currentCombination->ClassName(), "CCRoyalFlush");
    EXPECT_FALSE(round.isHighestHand);
}

// The sound depends on the payout relative to the stake. Three credits at 5 coins are a stake of
// 15: 45 coins is three stakes and keeps win3, while 60 is four and moves up to win7.
TEST_F(GameRoundTest, WinSoundsFollowThePayoutSize) {
    struct Case {
        const char* hand;
        int bet;
        std::int64_t won;
        const char* sound;
        bool highest;
    };
    const Case cases[] = {
        {"Jh Jd 3c 7s 9d", 1, 5, "win3", false},   // a push
        {"4h 4d 4c 7s 9d", 3, 45, "win3", false},  // three stakes
        {"4h 5d 6c 7s 8d", 3, 60, "win7", false},  // exactly four stakes
        {"4h 4d 4c 4s 9d", 5, 625, "win7", false},
        {"Ah Kh Qh Jh Th", 5, 20000, "win7_loop", true},
        {"As Ks Qs Js Ts", 1, 1250, "win7_loop", true},  // the top of column 1 too
    };
    for (const Case& c : cases) {
        SetHand(c.hand);
        round.betNumber = c.bet;
        // Both fields start from values that a paid win has to change or leave alone, so a
        // leftover from the previous case cannot pass for a result.
        round.doubleUpCounter = 1000;
        round.loopWinSound = false;
        const HandResult r = round.EvaluateHand(true);
        EXPECT_EQ(r.won, c.won) << c.hand;
        EXPECT_EQ(round.justWonCoins, c.won) << c.hand;
        // Pending credits do not add up between cases: the second expects 9, not 10, although the
        // first one's credit never ticked in.
        EXPECT_EQ(round.justWonCredits, c.won / 5) << c.hand;
        EXPECT_STREQ(r.sound, c.sound) << c.hand;
        EXPECT_EQ(round.isHighestHand, c.highest) << c.hand;
        EXPECT_EQ(round.loopWinSound, c.highest) << c.hand;
        EXPECT_EQ(round.doubleUpCounter, 0) << c.hand;
        EXPECT_FALSE(round.isLosingHand);
    }
}

TEST_F(GameRoundTest, LosingHandHasNoSoundAndNoPayout) {
    SetHand("2h 5d 9c Js Kd");
    HandResult r = round.EvaluateHand(false);
    EXPECT_FALSE(round.isLosingHand);  // only a paid evaluation marks the loss
    r = round.EvaluateHand(true);
    EXPECT_FALSE(r.paying);
    EXPECT_EQ(r.sound, nullptr);
    EXPECT_TRUE(round.isLosingHand);
    EXPECT_EQ(round.justWonCoins, 0);
}

// Two pair pays twice the stake, so those rows differ just in plays and the seen flag: 39 plays
// are too few and 40 are enough. A due prompt also sets the flag, which keeps it from coming up
// again.
TEST_F(GameRoundTest, ReviewPromptNeedsMoreThanTheStakeAndFortyPlays) {
    struct Case {
        const char* hand;
        int plays;
        int seen;
        bool due;
    };
    const Case cases[] = {
        {"Jh Jd 3c 7s 9d", 100, 0, false},  // pays exactly the stake
        {"Jh Jd 3c 3s 9d", 39, 0, false},
        {"Jh Jd 3c 3s 9d", 40, 1, false},
        {"Jh Jd 3c 3s 9d", 40, 0, true},
    };
    for (const Case& c : cases) {
        // Both preferences are set anew for each row because the evaluation itself may write the
        // seen flag.
        PrefKeys::NumberOfPlays.Set(c.plays);
        PrefKeys::PlayerHasSeenReviewPrompt.Set(c.seen);
        SetHand(c.hand);
        EXPECT_EQ(round.EvaluateHand(true).rateUs, c.due) << c.hand << " " << c.plays;
        EXPECT_EQ(PrefKeys::PlayerHasSeenReviewPrompt.Get(), c.seen || c.due ? 1 : 0);
    }
}

// The dealer's card is the first argument and the outcome is the player's. The ace ranks above the
// king and the two below the three, so a dealer's ace can at best be tied.
TEST(DoubleUpRulesTest, ValuesDecideSuitsDoNot) {
    const Card dealerAce(Suit::Spade, Value::Ace);
    EXPECT_EQ(GameRound::CompareDoubleUp(dealerAce, Card(Suit::Club, Value::Ace)),
              DoubleUpOutcome::Tie);
    EXPECT_EQ(GameRound::CompareDoubleUp(dealerAce, Card(Suit::Club, Value::King)),
              DoubleUpOutcome::Lose);
    const Card dealerTwo(Suit::Heart, Value::Two);
    EXPECT_EQ(GameRound::CompareDoubleUp(dealerTwo, Card(Suit::Club, Value::Three)),
              DoubleUpOutcome::Win);
    EXPECT_EQ(GameRound::CompareDoubleUp(dealerTwo, Card(Suit::Diamond, Value::Two)),
              DoubleUpOutcome::Tie);
}

}  // namespace
}  // namespace vp
