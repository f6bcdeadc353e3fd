// The double-up game through the screen: the stake, the pick, the three outcomes, the series
// limit and the plain deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "Halyard/PrefKeys.h"
#include "support/GameScreen.h"
#include "support/ShuffleTally.h"

namespace vp {
namespace {

class DoubleUpScreenTest : public test::GameScreenTest {
  protected:
    // A two-pair hand at bet 1 and denomination 5 pays 10 coins; the double button is offered.
    void PayTwoPair() {
        DealHand("Jh Jd 3c 3s 9d");
        Hold({1, 2, 3, 4, 5});
        DrawAndWait();
        ASSERT_TRUE(Visible("DoubleButton"));
    }

    // Presses DOUBLE and waits for the dealer's card to turn.
    void StartDouble() {
        ASSERT_TRUE(driver.Press("DoubleButton"));
        driver.Frames(1);
    }

    // The first face-down view (2..5) whose value stands so against the dealer's, or 0.
    int FindPick(const std::function<bool(int picked, int dealer)>& wanted) {
        const int dealer = static_cast<int>(Core().Round().hand[0].value);
        for (int view = 2; view <= 5; ++view)
            if (wanted(static_cast<int>(Core().Round().hand[view - 1].value), dealer)) return view;
        return 0;
    }

    void Pick(int view) {
        ASSERT_TRUE(driver.Touch("Card" + std::to_string(view)));
        ASSERT_TRUE(driver.Release());
    }

    static bool Higher(int p, int d) { return p > d; }
    static bool Equal(int p, int d) { return p == d; }
    static bool Lower(int p, int d) { return p < d; }

    // Plays rounds until a double-up deal offers a pick of the wanted kind; returns its view.
    int DoubleUntil(const std::function<bool(int, int)>& wanted) {
        for (std::uint64_t seed = 1; seed < 200; ++seed) {
            PayTwoPair();
            Random::Seed(seed);
            StartDouble();
            if (const int view = FindPick(wanted)) return view;
            Pick(FindPick([](int, int) { return true; }));  // any card: end this series
            Wait(1.2);
        }
        ADD_FAILURE() << "no double-up deal of the wanted kind in 200 seeds";
        return 0;
    }
};

TEST_F(DoubleUpScreenTest, StartStakesThePayoutAndDealsOneCardUp) {
    Start();
    PayTwoPair();
    Wait(0.2);  // part of the payout has ticked in
    const std::int64_t banked = 1995 + 10;
    StartDouble();
    EXPECT_EQ(GameRound::coins, banked - 10);
    EXPECT_EQ(PrefKeys::coins.Get(), std::to_string(banked - 10));
    EXPECT_EQ(Text("StatusText"), "SELECT HIGHER CARD");
    EXPECT_EQ(Text("WinText"), "");
    EXPECT_TRUE(Visible("Card1/Face"));
    for (int view = 2; view <= 5; ++view) {
        EXPECT_FALSE(Visible("Card" + std::to_string(view) + "/Face")) << view;
        EXPECT_TRUE(Core().CardView(view - 1).isDoubleUpGame);
        EXPECT_FALSE(Core().CardView(view - 1).isHoldable);
    }
    EXPECT_FALSE(Core().CardView(0).isDoubleUpGame);
    for (const char* b : {"DealButton", "DoubleButton", "Bet1Button", "MenuButton"})
        EXPECT_FALSE(driver.Interactable(b)) << b;
    // Touching the dealer's card picks nothing.
    Pick(1);
    EXPECT_EQ(Text("StatusText"), "SELECT HIGHER CARD");
}

TEST_F(DoubleUpScreenTest, FiveWinsInARowPayThirtyTwoTimesAndEndTheSeries) {
    Start();
    for (std::uint64_t seed = 1; seed < 300; ++seed) {
        PayTwoPair();
        ASSERT_TRUE(driver.Press("Bet1Button"));  // banks the payout
        ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_TRUE(driver.Press("Bet1Button"));  // bet 1 again
        const std::int64_t before = GameRound::coins;
        Random::Seed(seed);
        int wins = 0;
        for (; wins < 5; ++wins) {
            StartDouble();
            const int view = FindPick(Higher);
            if (view == 0) break;
            ClearSounds();
            Pick(view);
            EXPECT_EQ(Text("StatusText"), "YOU WIN");
            EXPECT_FALSE(Played("win8"));  // it comes 0.1 s after the result
            Wait(0.15);
            EXPECT_TRUE(Played("win8"));
            Wait(1.0);  // the series step ends 1.1 s after the pick
            if (wins < 4) {
                ASSERT_TRUE(Visible("DoubleButton")) << wins;
            }
        }
        if (wins < 5) {
            Pick(FindPick([](int, int) { return true; }));
            Wait(1.2);
            continue;
        }
        EXPECT_EQ(Core().Round().justWonCoins, 10 * 32);
        EXPECT_EQ(Core().Round().doubleUpCounter, 5);
        EXPECT_FALSE(Visible("DoubleButton"));
        EXPECT_TRUE(Visible("BuyCoinsButton"));
        EXPECT_TRUE(driver.Interactable("DealButton"));
        ASSERT_TRUE(driver.Press("Bet1Button"));
        EXPECT_EQ(GameRound::coins, before - 10 + 320);
        EXPECT_EQ(Core().Round().deck.size(), 52u);
        return;
    }
    FAIL() << "no series of five wins in 300 seeds";
}

TEST_F(DoubleUpScreenTest, EveryDoubleUpDealShufflesTheWholePlainDeckUniformly) {
    // 1000 double-up deals, each from the plain deck in its stored order; a series goes on
    // while it may and a new two pair starts the next one.
    PrefKeys::PlayerHasSeenReviewPrompt.Set(1);  // no review prompt over the table
    Start();
    const std::vector<Card> stored = StandardDeck().cards;
    test::ShuffleTally tally;
    for (int deal = 0; deal < 1000; ++deal) {
        if (!Visible("DoubleButton") || !driver.Interactable("DoubleButton")) PayTwoPair();
        StartDouble();
        const auto order = test::DealtOrder(stored, Core().Round().hand, Core().Round().deck);
        ASSERT_EQ(std::count(order.begin(), order.end(), -1), 0);
        tally.Add(order);
        Pick(2);
        Wait(1.2);
    }
    tally.ExpectFixedPointsAtTheUniformRate();
    tally.ExpectShareWithoutFixedPoint(0.36787944);
}

TEST_F(DoubleUpScreenTest, TieKeepsTheStakeAndTheSeriesGoesOn) {
    Start();
    const int view = DoubleUntil(Equal);
    ASSERT_NE(view, 0);
    const std::int64_t before = GameRound::coins;
    ClearSounds();
    Pick(view);
    EXPECT_EQ(Text("StatusText"), "YOU TIE");
    EXPECT_EQ(Core().Round().justWonCoins, 10);
    EXPECT_EQ(Core().Round().doubleUpCounter, 1);
    Wait(0.15);
    EXPECT_TRUE(Played("lose"));
    Wait(1.0);
    EXPECT_TRUE(Visible("DoubleButton"));
    EXPECT_TRUE(driver.Interactable("DoubleButton"));
    ASSERT_TRUE(driver.Press("Bet1Button"));
    EXPECT_EQ(GameRound::coins, before + 10);
}

TEST_F(DoubleUpScreenTest, LossTakesExactlyTheStakeAndEndsTheSeries) {
    Start();
    const int view = DoubleUntil(Lower);
    ASSERT_NE(view, 0);
    const std::int64_t afterStake = GameRound::coins;
    Pick(view);
    EXPECT_EQ(Text("StatusText"), "GAME OVER");
    EXPECT_EQ(Core().Round().justWonCoins, 0);
    EXPECT_EQ(Core().Round().doubleUpCounter, 1000);
    // The other cards turn 0.7, 0.9 and 1.1 s after the pick.
    int others = 0;
    for (int v = 2; v <= 5; ++v)
        if (v != view) ++others;
    ASSERT_EQ(others, 3);
    Wait(0.65);
    int shown = 0;
    for (int v = 2; v <= 5; ++v) shown += Visible("Card" + std::to_string(v) + "/Face") ? 1 : 0;
    EXPECT_EQ(shown, 1);  // only the picked one
    Wait(0.5);            // 1.15 s
    for (int v = 1; v <= 5; ++v) EXPECT_TRUE(Visible("Card" + std::to_string(v) + "/Face")) << v;
    EXPECT_FALSE(Visible("DoubleButton"));
    EXPECT_TRUE(Visible("BuyCoinsButton"));
    ASSERT_TRUE(driver.Press("Bet1Button"));
    EXPECT_EQ(GameRound::coins, afterStake);  // the stake of 10 is gone, nothing came back
}

TEST_F(DoubleUpScreenTest, WildVariantsDoubleWithPlainCards) {
    Start("DEUCES WILD");
    DealHand("2h 2d 7c 7s 7d");  // wild twos: four of a kind or better
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    ASSERT_TRUE(Visible("DoubleButton"));
    StartDouble();
    for (const Card& c : Core().Round().hand) {
        EXPECT_NE(c.value, Value::WildTwo);
        EXPECT_NE(c.value, Value::Joker);
    }
    Pick(2);
    Wait(1.2);
    // The pile is the variant's deck again, wild twos and all.
    ASSERT_EQ(Core().Round().deck.size(), 52u);
    int wild = 0;
    for (const Card& c : Core().Round().deck) wild += c.value == Value::WildTwo ? 1 : 0;
    EXPECT_EQ(wild, 4);
}

TEST_F(DoubleUpScreenTest, DealEndsTheSeriesAndKeepsWhatTicked) {
    Start();
    const int view = DoubleUntil(Higher);
    ASSERT_NE(view, 0);
    Pick(view);
    Wait(1.2);
    const std::int64_t before = GameRound::coins;
    const std::int64_t pending = Core().Round().justWonCredits * GameRound::coinsPerBet;
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_EQ(GameRound::coins, before + pending - 5);
    EXPECT_FALSE(Visible("DoubleButton"));
    EXPECT_EQ(Core().Round().deck.size(), 47u);
}

}  // namespace
}  // namespace vp
