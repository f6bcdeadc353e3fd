// The table's money in the player's units: counts with the culture's grouping, what a bet
// lacks and the bet that fits, the bet kept with the coin value, DOUBLE kept past a look at
// the coin values.
#include <gtest/gtest.h>

#include <vector>

#include "Halyard/PrefKeys.h"
#include "game/Money.h"
#include "support/GameScreen.h"

namespace vp {
namespace {

using test::GameScreenTest;

TEST(TableMoney, CoinsAreShownInTheMetersUnits) {
    Culture::Set("en-US");
    struct Case {
        std::int64_t coins, coinsPerBet;
        const char* text;
    };
    const Case cases[] = {
        {500, 5, "+$5.00 \u00b7 100 CREDITS"},
        {50, 5, "+$0.50 \u00b7 10 CREDITS"},
        {500, 500, "+$5.00 \u00b7 1 CREDIT"},
        {50, 100, "+$0.50"},  // less than a credit: the cash alone
        {500000, 1, "+$5,000.00 \u00b7 500,000 CREDITS"},
    };
    for (const Case& c : cases) EXPECT_EQ(CoinsInMeterUnits(c.coins, c.coinsPerBet), c.text);
}

TEST(TableMoney, MissingCreditsAndTheLargestBetThatFits) {
    const std::vector<std::int64_t> values{1, 5, 10, 25, 100, 500, 2500, 10000};
    struct Case {
        std::int64_t coins;
        int bet;
        std::int64_t coinsPerBet;
        std::int64_t missing;
        AffordableBet fit;
    };
    const Case cases[] = {
        {5, 5, 5, 4, {1, 5}},      // one credit against bet 5
        {24, 5, 5, 1, {4, 5}},     // a remainder of coins is not a credit
        {25, 5, 5, 0, {5, 5}},     // covered
        {3, 5, 5, 5, {3, 1}},      // not one credit: a smaller coin value
        {60, 5, 100, 5, {2, 25}},  // the largest smaller value, with the bet it covers
        {0, 1, 5, 1, {0, 0}},      // nothing fits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissingCredits(c.coins, c.bet, c.coinsPerBet), c.missing) << c.coins;
        const AffordableBet fit = LargestAffordableBet(c.coins, c.bet, c.coinsPerBet, values);
        EXPECT_EQ(fit.bet, c.fit.bet) << c.coins;
        EXPECT_EQ(fit.coinsPerBet, c.fit.coinsPerBet) << c.coins;
    }
}

TEST_F(GameScreenTest, CreditsAndWinsCarryTheCulturesGrouping) {
    PrefKeys::coins.Set("123456785");
    Start();
    EXPECT_EQ(Text("CreditsText"), "CREDIT 24,691,357");
    Culture::Set("de-DE");
    Core().BetChanged();
    EXPECT_EQ(Text("CreditsText"), "CREDIT 24.691.357");
    Culture::Set("en-US");

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(driver.Press("Bet1Button"));
    DealHand("Ah Kh Qh Jh Th");
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    ASSERT_TRUE(driver.Press("Bet1Button"));  // banks the ticker
    EXPECT_EQ(Text("WinText"), "WIN 4,000");
}

TEST_F(GameScreenTest, BetMaxWithOneCreditSaysWhatIsMissingAndOffersTheBetThatFits) {
    PrefKeys::coins.Set("5");
    Start();
    ASSERT_TRUE(driver.Press("Bet5Button"));
    Wait(0.8);  // the sweep, then the refused deal
    EXPECT_FALSE(Core().Round().hasDealed);
    ASSERT_TRUE(Visible("NoCreditsPopup"));
    EXPECT_EQ(Text("NoCreditsPopup/Panel/Title"), "NOT ENOUGH CREDITS");
    EXPECT_EQ(Text("NoCreditsPopup/Panel/Shortfall"), "NEED 4 MORE CREDITS FOR BET 5");
    EXPECT_EQ(Text("NoCreditsFitButton/Text"), "BET 1");
    EXPECT_EQ(Text("BetText"), "BET 5");
    EXPECT_EQ(Text("CreditsText"), "CREDIT 1");
    EXPECT_FALSE(driver.Find("DealButton")->GetFlag("isBlinking"));

    ASSERT_TRUE(driver.Press("NoCreditsFitButton"));
    EXPECT_FALSE(Visible("NoCreditsPopup"));
    EXPECT_EQ(Text("BetText"), "BET 1");
    EXPECT_TRUE(driver.Find("DealButton")->GetFlag("isBlinking"));
    EXPECT_EQ(PrefKeys::betNumber.Get(), 1);
    // The last credit lost: nothing left to deal, DEAL stops glowing again.
    DealHand("2c 7d 9h Js 4s");
    EXPECT_EQ(GameRound::coins, 0);
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    EXPECT_EQ(Text("StatusText"), "GAME OVER");
    EXPECT_FALSE(driver.Find("DealButton")->GetFlag("isBlinking"));
}

TEST_F(GameScreenTest, OfferFallsToASmallerCoinValueAndToTheShopAlone) {
    PrefKeys::coins.Set("3");
    Start();
    ASSERT_TRUE(driver.Press("Bet1Button"));
    ASSERT_TRUE(driver.Press("Bet1Button"));  // bet 3
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_EQ(Text("NoCreditsPopup/Panel/Shortfall"), "NEED 3 MORE CREDITS FOR BET 3");
    EXPECT_EQ(Text("NoCreditsFitButton/Text"), "BET 3 AT 1\u00a2");
    ASSERT_TRUE(driver.Press("NoCreditsFitButton"));
    EXPECT_EQ(Text("CreditsButton/Text"), "1\u00a2");
    EXPECT_EQ(Text("BetText"), "BET 3");
    EXPECT_EQ(Text("CreditsText"), "CREDIT 3");
    EXPECT_EQ(PrefKeys::coinsPerBet.Get(), 1);

    GameRound::coins = 0;
    ASSERT_TRUE(driver.Press("DealButton"));
    ASSERT_TRUE(Visible("NoCreditsPopup"));
    EXPECT_FALSE(Visible("NoCreditsFitButton"));
    EXPECT_TRUE(driver.Interactable("NoCreditsGetCoinsButton"));
}

TEST_F(GameScreenTest, TheBetComesBackWithTheCoinValueOnTheNextStart) {
    Start();
    ASSERT_TRUE(driver.Press("Bet1Button"));
    ASSERT_TRUE(driver.Press("Bet1Button"));
    Core().ChangeCoinsPerBet(25);
    Start();
    EXPECT_EQ(Text("BetText"), "BET 3");
    EXPECT_TRUE(Visible("redBG_3"));
    EXPECT_EQ(Text("Paytable/rowHolder/Row1/Pay3"), "<color=black>750</color>");
    EXPECT_EQ(Text("CreditsButton/Text"), "25\u00a2");

    PrefKeys::betNumber.Set(9);  // not a bet
    Start();
    EXPECT_EQ(Text("BetText"), "BET 1");
}

TEST_F(GameScreenTest, LookingAtTheCoinValuesKeepsDoubleAndChoosingAnotherEndsIt) {
    Start();
    DealHand("Jh Jd 3c 3s 9d");
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    ASSERT_TRUE(Visible("DoubleButton"));
    ASSERT_TRUE(driver.Press("CreditsButton"));
    ASSERT_TRUE(driver.Press("CreditsCloseButton"));
    EXPECT_EQ(driver.PressRefusal(driver.Find("DoubleButton"), "DoubleButton"), "");
    ASSERT_TRUE(driver.Press("CreditsButton"));
    ASSERT_TRUE(driver.Press("Credit2Button"));  // 5 cents again: the same value
    EXPECT_TRUE(Visible("DoubleButton"));
    EXPECT_FALSE(Visible("BuyCoinsButton"));

    // A win counted in credits of 5 cents is not doubled in credits of a dollar.
    ASSERT_TRUE(driver.Press("CreditsButton"));
    ASSERT_TRUE(driver.Press("Credit5Button"));
    EXPECT_FALSE(Visible("DoubleButton"));
    EXPECT_TRUE(Visible("BuyCoinsButton"));
    EXPECT_EQ(GameRound::coins, 2000 - 5 + 10);
}

}  // namespace
}  // namespace vp
