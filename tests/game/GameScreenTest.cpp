// The game screen driven through its elements: bet and denomination, the round's timings,
// the payout and its ticker, the pile, the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "Halyard/PrefKeys.h"
#include "engine/Screen.h"
#include "support/GameScreen.h"
#include "support/ServiceHelpers.h"
#include "support/ShuffleTally.h"
#include "table/UIPaytable.h"
#include "table/UIPaytableRow.h"

namespace vp {
namespace {

using test::GameScreenTest;

bool FaceUp(const HeadlessDriver& driver, int card) {
    return driver.Visible("Card" + std::to_string(card) + "/Face");
}

TEST_F(GameScreenTest, FirstStartShowsTheDefaults) {
    Start();
    EXPECT_EQ(Text("BetText"), "BET 1");
    EXPECT_EQ(Text("CreditsText"), "CREDIT 400");
    EXPECT_EQ(Text("CreditsButton/Text"), "5\u00a2");
    EXPECT_EQ(Text("CashText"), "CASH $20.00");
    EXPECT_EQ(Text("ModeName"), "JACKS OR BETTER");
    EXPECT_EQ(Text("DealButton/Text"), "DEAL");
    EXPECT_EQ(PrefKeys::coins.Get(), "2000");
    EXPECT_TRUE(driver.Find("DealButton")->GetFlag("isBlinking"));
    EXPECT_FALSE(Visible("DoubleButton"));
    EXPECT_TRUE(Visible("BuyCoinsButton"));
    EXPECT_TRUE(Visible("redBG_1"));
    EXPECT_FALSE(Visible("redBG_2"));
    for (const char* popup : {"CreditsPopup", "NoCreditsPopup", "OptionsPopup", "BonusCoinsPopup",
                              "RateUsPopup", "ShopPopup", "DebugPopup", "TrainerUI"})
        EXPECT_FALSE(Visible(popup)) << popup;
    // The banner comes up two seconds after the start, with the mode name first.
    EXPECT_FALSE(Visible("MessageImage"));
    Wait(2.05);
    EXPECT_TRUE(Visible("MessageImage"));
    EXPECT_EQ(Text("MessageImage/Text"), "JACKS OR BETTER");
}

TEST_F(GameScreenTest, ChosenVariantIsPlayed) {
    Start("DEUCES WILD");
    EXPECT_EQ(Text("ModeName"), "DEUCES WILD");
    EXPECT_EQ(Core().Round().deck.size(), 52u);
    EXPECT_EQ(Text("Paytable/rowHolder/Row1/Name"), "NATURAL ROYAL FLUSH");
}

TEST_F(GameScreenTest, DenominationComesFromThePopupAndIsStored) {
    Start();
    ASSERT_TRUE(driver.Press("CreditsButton"));
    EXPECT_TRUE(Visible("CreditsPopup"));
    EXPECT_EQ(Text("CreditsPopup/CreditText"), "5\u00a2");
    // 2000 coins cover $5 credits but not $25 or $100 ones: shown, not pressable.
    EXPECT_TRUE(driver.Interactable("Credit6Button"));
    EXPECT_FALSE(driver.Interactable("Credit7Button"));
    EXPECT_FALSE(driver.Interactable("Credit8Button"));
    EXPECT_TRUE(Visible("Credit8Button"));
    EXPECT_FALSE(driver.Press("Credit8Button"));

    ASSERT_TRUE(driver.Press("Credit5Button"));
    EXPECT_FALSE(Visible("CreditsPopup"));
    EXPECT_EQ(Text("CreditsButton/Text"), "$1");
    EXPECT_EQ(Text("CreditsText"), "CREDIT 20");
    EXPECT_EQ(PrefKeys::coinsPerBet.Get(), 100);
    EXPECT_EQ(Played("button2"), true);
}

TEST_F(GameScreenTest, DenominationTexts) {
    Start();
    const std::pair<std::int64_t, const char*> cases[] = {
        {25, "25\u00a2"}, {100, "$1"},         {25000, "$250"},    {99999, "$999"},
        {100000, "$1k"},  {99999999, "$999k"}, {100000000, "$1M"}, {1000000000, "$1M"}};
    for (const auto& [coins, text] : cases) {
        Core().ChangeCoinsPerBet(coins);
        EXPECT_EQ(Text("CreditsButton/Text"), text) << coins;
    }
    // A remainder of coins is not shown as a credit.
    Core().ChangeCoinsPerBet(3);
    EXPECT_EQ(Text("CreditsText"), "CREDIT 666");
}

TEST_F(GameScreenTest, BetButtonsAndPaytableColumns) {
    Start();
    for (const char* bet : {"BET 2", "BET 3", "BET 4", "BET 5", "BET 1"}) {
        ASSERT_TRUE(driver.Press("Bet1Button"));
        EXPECT_EQ(Text("BetText"), bet);
    }
    ASSERT_TRUE(driver.Press("TableButton3"));
    EXPECT_EQ(Text("BetText"), "BET 3");
    EXPECT_TRUE(Visible("redBG_3"));
    EXPECT_FALSE(Visible("redBG_1"));
    EXPECT_EQ(Text("Paytable/rowHolder/Row1/Pay3"), "<color=black>750</color>");
    EXPECT_EQ(Text("Paytable/rowHolder/Row1/Pay1"), "250");
    EXPECT_FALSE(Core().Round().hasDealed);

    // The column of bet 5 deals at once.
    ASSERT_TRUE(driver.Press("TableButton5"));
    EXPECT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(GameRound::coins, 2000 - 25);
}

TEST_F(GameScreenTest, BetMaxSweepsTheColumnsThenDeals) {
    Start();
    ASSERT_TRUE(driver.Press("Bet5Button"));
    EXPECT_FALSE(driver.Interactable("DealButton"));
    EXPECT_FALSE(driver.Find("DealButton")->GetFlag("isBlinking"));
    Wait(0.2);
    EXPECT_TRUE(Visible("redBG_2"));
    EXPECT_FALSE(Visible("redBG_1"));
    Wait(0.4);  // 0.6 s
    EXPECT_TRUE(Visible("redBG_5"));
    EXPECT_EQ(GameRound::coins, 2000);  // not dealt yet
    const auto sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "bet5_1"), 4);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "bet5_2"), 1);
    Wait(0.12);  // 0.72 s
    EXPECT_EQ(GameRound::coins, 2000 - 25);
    EXPECT_EQ(Text("BetText"), "BET 5");
    EXPECT_TRUE(Core().Round().hasDealed);
}

TEST_F(GameScreenTest, DealTurnsTheCardsAndOffersDrawAfterHalfASecond) {
    Start();
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_EQ(GameRound::coins, 1995);
    EXPECT_EQ(PrefKeys::coins.Get(), "1995");
    EXPECT_EQ(Core().Round().deck.size(), 47u);
    // Every button is off while the cards turn.
    for (const char* b : {"DealButton", "Bet1Button", "Bet5Button", "CreditsButton", "MenuButton",
                          "OptionsButton", "BuyCoinsButton", "TableButton1"})
        EXPECT_FALSE(driver.Interactable(b)) << b;
    Wait(0.05);
    EXPECT_FALSE(FaceUp(driver, 1));
    Wait(0.1);  // 0.15 s
    EXPECT_TRUE(FaceUp(driver, 1));
    EXPECT_FALSE(FaceUp(driver, 2));
    Wait(0.3);  // 0.45 s
    EXPECT_TRUE(FaceUp(driver, 4));
    EXPECT_FALSE(FaceUp(driver, 5));
    EXPECT_EQ(Text("DealButton/Text"), "DEAL");
    Wait(0.1);  // 0.55 s
    EXPECT_TRUE(FaceUp(driver, 5));
    EXPECT_EQ(Text("DealButton/Text"), "DRAW");
    const auto sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "card1"), 5);
    // Holding: only DRAW and the cards answer.
    EXPECT_TRUE(driver.Interactable("DealButton"));
    for (const char* b : {"Bet1Button", "Bet5Button", "CreditsButton", "MenuButton",
                          "OptionsButton", "TableButton5"})
        EXPECT_FALSE(driver.Press(b)) << b;
}

TEST_F(GameScreenTest, CardStillFaceDownRefusesTheHoldUntilItTurns) {
    Start();
    ASSERT_TRUE(driver.Press("DealButton"));
    Wait(0.12);  // the first card has turned, the others are still face down
    Hold({1, 5});
    EXPECT_TRUE(Core().CardView(0).IsHolded());
    EXPECT_TRUE(Visible("Card1/Hold"));
    EXPECT_FALSE(FaceUp(driver, 5));
    EXPECT_FALSE(Core().CardView(4).IsHolded());
    EXPECT_FALSE(Visible("Card5/Hold"));
    Wait(0.4);  // all five face up
    Hold({5});
    EXPECT_TRUE(Core().CardView(4).IsHolded());
    EXPECT_TRUE(Visible("Card5/Hold"));
    Hold({5});
    EXPECT_FALSE(Core().CardView(4).IsHolded());
    EXPECT_FALSE(Visible("Card5/Hold"));
}

TEST_F(GameScreenTest, RefusedOneCoinShortAndDealtAtExactlyTheStake) {
    PrefKeys::coins.Set("4");
    Start();
    EXPECT_FALSE(driver.Find("DealButton")->GetFlag("isBlinking"));  // nothing it could deal
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_TRUE(Visible("NoCreditsPopup"));
    EXPECT_FALSE(Core().Round().hasDealed);
    EXPECT_EQ(GameRound::coins, 4);
    EXPECT_EQ(Core().Round().deck.size(), 52u);
    EXPECT_TRUE(driver.Interactable("DealButton"));
    EXPECT_FALSE(driver.Find("DealButton")->GetFlag("isBlinking"));
    // Not one credit at 5 cents: the offer is the bet at a coin value the bankroll covers.
    EXPECT_EQ(Text("NoCreditsPopup/Panel/Shortfall"), "NEED 1 MORE CREDIT FOR BET 1");
    EXPECT_EQ(Text("NoCreditsFitButton/Text"), "BET 1 AT 1\u00a2");
    ASSERT_TRUE(driver.Press("NoCreditsCloseButton"));

    GameRound::coins = 5;
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(GameRound::coins, 0);
    EXPECT_EQ(Text("CreditsText"), "CREDIT 0");
}

TEST_F(GameScreenTest, PatHandIsShownAtTheDealAndPaidOnlyAfterTheDraw) {
    Start();
    DealHand("Ah Kh Qh Jh Th");
    EXPECT_EQ(Text("StatusText"), "ROYAL FLUSH");
    EXPECT_TRUE(Visible("Paytable/rowHolder/Row1/marker3"));  // the top row's marker
    EXPECT_TRUE(Played("win5"));
    EXPECT_EQ(GameRound::coins, 1995);
    EXPECT_EQ(Core().Round().justWonCoins, 0);
    EXPECT_FALSE(Visible("DoubleButton"));

    Hold({1, 2, 3, 4, 5});
    ClearSounds();
    ASSERT_TRUE(driver.Press("DealButton"));
    // Nothing to draw: the payout comes on the next frame.
    EXPECT_EQ(Core().Round().justWonCoins, 0);
    driver.Frames(1);
    EXPECT_EQ(Core().Round().justWonCoins, 250 * 5);
    EXPECT_EQ(Core().Round().deck.size(), 52u);
    EXPECT_TRUE(Played("win7_loop"));
    EXPECT_TRUE(Visible("DoubleButton"));
    EXPECT_FALSE(Visible("BuyCoinsButton"));
    EXPECT_EQ(Text("MessageImage/Text"), "MEGA JACKPOT!!!");
    EXPECT_TRUE(Visible("MessageImage"));
}

TEST_F(GameScreenTest, LosingDrawSaysGameOverSilently) {
    Start();
    DealHand("2c 7d 9h Js 4s");
    Hold({1, 2, 3, 4, 5});
    ClearSounds();
    DrawAndWait();
    EXPECT_TRUE(Core().Round().isLosingHand);
    EXPECT_EQ(Text("StatusText"), "GAME OVER");
    EXPECT_FALSE(Visible("DoubleButton"));
    EXPECT_TRUE(Visible("BuyCoinsButton"));
    for (const auto& s : Sounds()) EXPECT_NE(s.rfind("win", 0), 0u) << s;
    EXPECT_EQ(GameRound::coins, 1995);
    EXPECT_EQ(Text("DealButton/Text"), "DEAL");
    EXPECT_TRUE(driver.Interactable("Bet1Button"));
    EXPECT_EQ(PrefKeys::NumberOfPlays.Get(), 1);
    // The banner comes back three seconds after the payout (paid 0.6 s ago).
    Wait(2.3);
    EXPECT_FALSE(Visible("MessageImage"));
    Wait(0.15);
    EXPECT_TRUE(Visible("MessageImage"));
}

TEST_F(GameScreenTest, WinSoundDependsOnFourStakes) {
    Start();
    struct Case {
        const char* hand;
        const char* sound;
    };
    // At bet 1 a straight pays exactly four stakes, three of a kind three.
    for (const Case& c : {Case{"4h 5d 6c 7s 8d", "win7"}, Case{"4h 4d 4c 7s 9d", "win3"},
                          Case{"4h 4d 4c 4s 9d", "win7"}}) {
        DealHand(c.hand);
        Hold({1, 2, 3, 4, 5});
        ClearSounds();
        DrawAndWait();
        EXPECT_TRUE(Played(c.sound)) << c.hand;
        EXPECT_FALSE(Played("win7_loop")) << c.hand;
        ASSERT_TRUE(driver.Press("Bet1Button"));  // banks the ticker
        ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_TRUE(driver.Press("Bet1Button"));  // back to bet 1
    }
}

TEST_F(GameScreenTest, TickerPaysOneCreditPerFiftyMillisecondsAndBanksOnAnyButton) {
    Start();
    DealHand("4h 4d 4c 4s 9d");
    Hold({1, 2, 3, 4, 5});
    ASSERT_TRUE(driver.Press("DealButton"));
    driver.Frames(1);  // paid: 25 credits start ticking
    ASSERT_EQ(Core().Round().justWonCredits, 25);
    Wait(0.5);
    const std::int64_t moved = (GameRound::coins - 1995) / 5;
    EXPECT_GE(moved, 9);
    EXPECT_LE(moved, 12);
    EXPECT_EQ(Text("WinText"), "WIN " + std::to_string(moved));
    // The store has the whole payout banked from the start; the ticker only shows it arriving.
    EXPECT_EQ(PrefKeys::coins.Get(), "2120");

    ASSERT_TRUE(driver.Press("Bet1Button"));
    EXPECT_EQ(GameRound::coins, 1995 + 125);
    EXPECT_EQ(Core().Round().justWonCredits, 0);
    EXPECT_EQ(Text("WinText"), "WIN 25");
    EXPECT_EQ(PrefKeys::coins.Get(), "2120");
}

TEST_F(GameScreenTest, TopPrizeSoundRepeatsWhileTickingAndStopsWhenBanked) {
    Start();
    DealHand("As Ks Qs Js Ts");
    Hold({1, 2, 3, 4, 5});
    ClearSounds();
    ASSERT_TRUE(driver.Press("DealButton"));
    Wait(1.9);
    auto sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "win7_loop"), 2);
    ASSERT_TRUE(driver.Press("Bet1Button"));
    ClearSounds();
    Wait(2.0);
    sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "win7_loop"), 0);
    EXPECT_EQ(GameRound::coins, 1995 + 1250);
}

TEST_F(GameScreenTest, ReviewPromptNeedsAPayoutAboveTheStake) {
    PrefKeys::NumberOfPlays.Set(40);
    Start();
    DealHand("Jh Jd 3c 7s 9d");  // pays back the stake only
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    EXPECT_FALSE(Visible("RateUsPopup"));
    DealHand("Jh Jd 3c 3s 9d");
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    EXPECT_TRUE(Visible("RateUsPopup"));
    EXPECT_EQ(PrefKeys::PlayerHasSeenReviewPrompt.Get(), 1);
}

TEST_F(GameScreenTest, PileHoldsEveryCardInOrderAfterARound) {
    Start();
    ASSERT_TRUE(driver.Press("DealButton"));
    Wait(0.55);
    const std::vector<Card> rest = Core().Round().deck;
    const auto dealt = Core().Round().hand;
    ASSERT_EQ(rest.size(), 47u);
    Hold({1, 3, 5});
    DrawAndWait();
    const auto finalHand = Core().Round().hand;
    EXPECT_TRUE(SameCard(finalHand[0], dealt[0]));
    EXPECT_TRUE(SameCard(finalHand[1], rest[0]));
    EXPECT_TRUE(SameCard(finalHand[3], rest[1]));
    std::vector<Card> expected(rest.begin() + 2, rest.end());
    expected.insert(expected.end(), finalHand.begin(), finalHand.end());
    expected.push_back(dealt[1]);
    expected.push_back(dealt[3]);
    ASSERT_EQ(Core().Round().deck.size(), 52u);
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), Core().Round().deck.begin(), SameCard));
    // The table cards show the final hand, as the views were told.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Core().CardView(i).cardValue, finalHand[i].value);
        EXPECT_EQ(Core().CardView(i).cardSuit, finalHand[i].suit);
    }
}

TEST_F(GameScreenTest, EveryDealShufflesTheWholePileUniformly) {
    // Deal and draw (nothing held) 1000 times; each deal's shuffle is read off the pile before
    // it and the hand and pile after it. A card keeps its place one time in 52, so a deal
    // leaves one card in place on average and none at all in about 1/e of the deals.
    PrefKeys::PlayerHasSeenReviewPrompt.Set(1);  // no review prompt over the table
    Start();
    GameRound::coins = 1000000;
    test::ShuffleTally tally;
    for (int round = 0; round < 1000; ++round) {
        const std::vector<Card> before = Core().Round().deck;
        ASSERT_EQ(before.size(), 52u);
        ASSERT_TRUE(driver.Press("DealButton")) << "round " << round;
        const auto order = test::DealtOrder(before, Core().Round().hand, Core().Round().deck);
        ASSERT_EQ(std::count(order.begin(), order.end(), -1), 0);
        tally.Add(order);
        Wait(0.55);
        DrawAndWait();
    }
    tally.ExpectFixedPointsAtTheUniformRate();
    tally.ExpectShareWithoutFixedPoint(0.36787944);
}

TEST_F(GameScreenTest, BackKeyClosesTheCreditsPopupWithoutLeaving) {
    Start();
    ASSERT_TRUE(driver.Press("CreditsButton"));
    driver.BackHold();
    EXPECT_FALSE(Visible("CreditsPopup"));
    driver.Frames(10);  // still held
    EXPECT_EQ(driver.ScreenName(), "game");
    driver.BackRelease();
    driver.BackPress();
    driver.Frames(1);
    EXPECT_EQ(driver.ScreenName(), "modeSelection");
    EXPECT_EQ(PrefKeys::fromGameScreen.Get(), 1);
}

// The review prompt has no back-key handling of its own and does not hold the key back: one
// press leaves the table, and the prompt, once seen, is not offered again.
TEST_F(GameScreenTest, BackKeyWithTheReviewPromptShowingLeavesTheTable) {
    PrefKeys::NumberOfPlays.Set(40);
    Start();
    DealHand("Jh Jd 3c 3s 9d");
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    ASSERT_TRUE(Visible("RateUsPopup"));
    driver.BackPress();
    driver.Frames(1);
    EXPECT_EQ(driver.ScreenName(), "modeSelection");
    EXPECT_EQ(PrefKeys::fromGameScreen.Get(), 1);
    EXPECT_EQ(PrefKeys::PlayerHasSeenReviewPrompt.Get(), 1);
}

TEST_F(GameScreenTest, BackKeyHeldDuringAHandDoesNothingUntilReleased) {
    Start();
    ASSERT_TRUE(driver.Press("DealButton"));
    driver.BackHold();
    Wait(0.6);
    DrawAndWait();  // the buttons are back, the key is still down
    EXPECT_EQ(driver.ScreenName(), "game");
    driver.BackRelease();
    driver.BackPress();
    driver.Frames(1);
    EXPECT_EQ(driver.ScreenName(), "modeSelection");
}

TEST_F(GameScreenTest, DebugPopupDealsTheChosenCards) {
    Start();
    {
        Element& popup = *driver.Find("DebugPopup");
        popup.SetActive(true);
        // A plain deck offers Two..Ace; the lists start on Two..Six, all clubs.
        EXPECT_EQ(driver.Find("DebugCard1Value")->Options().size(), 13u);
        EXPECT_EQ(driver.Find("DebugCard5Value")->SelectedOption(), "Six");
        driver.Find("DebugCard1Value")->SetValue(12);  // Ace
        driver.Find("DebugCard1Suit")->SetValue(2);    // Heart
        driver.Find("DebugCard2Value")->SetValue(12);
        driver.Find("DebugCard2Suit")->SetValue(3);  // Spade
    }
    ASSERT_TRUE(driver.Press("DebugDealButton"));
    EXPECT_FALSE(Visible("DebugPopup"));
    EXPECT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(GameRound::coins, 1995);
    const std::array<Card, 5> expected{Card(Suit::Heart, Value::Ace), Card(Suit::Spade, Value::Ace),
                                       Card(Suit::Club, Value::Four), Card(Suit::Club, Value::Five),
                                       Card(Suit::Club, Value::Six)};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(SameCard(Core().Round().hand[i], expected[i])) << i;
    EXPECT_FALSE(Core().Round().debugHand);
    // The pile was shuffled again right after the deal.
    EXPECT_EQ(Core().Round().deck.size(), 47u);
    Wait(0.55);
    EXPECT_EQ(Text("StatusText"), "JACKS OR BETTER");
}

TEST_F(GameScreenTest, DebugPopupHandsAJokerOverAsTheClubJokerAndClosesOnBack) {
    Start("JOKER POKER");
    Element& popup = *driver.Find("DebugPopup");
    popup.SetActive(true);
    EXPECT_EQ(driver.Find("DebugCard1Value")->Options().front(), "Joker");
    driver.Find("DebugCard1Suit")->SetValue(2);  // the joker chosen as a heart
    ASSERT_TRUE(driver.Press("DebugDealButton"));
    EXPECT_EQ(Core().Round().hand[0].value, Value::Joker);
    EXPECT_EQ(Core().Round().hand[0].suit, Suit::Club);

    Wait(0.6);
    DrawAndWait();
    popup.SetActive(true);
    driver.BackHold();
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_EQ(driver.ScreenName(), "game");  // the popup blocked the back key this frame
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// Every paytable layout, 9 rows to 15: each pay value's box sits inside its column with a
// margin on both sides, the names end before the divider, and the rows and the bet column's
// red stay inside the frame's inner line.
TEST_F(GameScreenTest, PaytableCellsKeepTheirMarginsInsideTheFrame) {
    constexpr float kMargin = 4.0f;
    constexpr float kFrameInside = 9.0f;  // the frame's two lines and the gap between them
    std::set<int> seen;
    for (const VariantDefinition& v : VariantCatalogue::All()) {
        if (!seen.insert(v.RowCount()).second) continue;
        Start(v.modeName);
        const Rect frame = driver.Find("Frame1")->WorldRect();
        const Rect columns = driver.Find("Frame3")->WorldRect();
        const Rect divider = driver.Find("Frame2")->WorldRect();
        const float columnWidth = columns.width / 5.0f;
        const auto inside = [&](const Rect& r, const std::string& what) {
            EXPECT_GE(r.x, frame.x + kFrameInside) << what;
            EXPECT_LE(r.x + r.width, frame.x + frame.width - kFrameInside) << what;
            EXPECT_GE(r.y, frame.y + kFrameInside) << what;
            EXPECT_LE(r.y + r.height, frame.y + frame.height - kFrameInside) << what;
        };
        for (const UIPaytableRow* row : Core().PaytableView().Rows()) {
            const std::string name = std::string(v.modeName) + " " + row->element().Name();
            inside(row->element().WorldRect(), name);
            EXPECT_LE(row->Column(1).WorldRect().Max().x, divider.x - kMargin) << name;
            for (int bet = 1; bet <= 5; ++bet) {
                const Rect cell = row->Column(bet + 1).WorldRect();
                const float left = columns.x + columnWidth * static_cast<float>(bet - 1);
                EXPECT_GE(cell.x, left + kMargin) << name << " pay " << bet;
                EXPECT_LE(cell.Max().x, left + columnWidth - kMargin) << name << " pay " << bet;
            }
        }
        for (int bet = 1; bet <= 5; ++bet)
            inside(driver.Find("redBG_" + std::to_string(bet))->WorldRect(),
                   "redBG_" + std::to_string(bet));
    }
    EXPECT_EQ(seen.size(), 7u);
}

// Every control of the table can be reached by a finger, in each state the player sees, and
// nothing lies outside the portrait layout.
TEST_F(GameScreenTest, LayoutKeepsEveryControlReachable) {
    Start();
    const auto reachable = [&](std::initializer_list<const char*> paths) {
        for (const char* path : paths)
            EXPECT_EQ(driver.PressRefusal(driver.Find(path), path), "") << path;
    };
    reachable({"DealButton", "Bet1Button", "Bet5Button", "CreditsButton", "BuyCoinsButton",
               "MenuButton", "OptionsButton", "TableButton1", "TableButton2", "TableButton3",
               "TableButton4", "TableButton5", "Card1", "Card2", "Card3", "Card4", "Card5"});
    driver.Find("Canvas")->ForEach([&](Element& e) {
        if (!e.ActiveInHierarchy() || e.IsChildOf(*driver.Find("CanvasTrainer"))) return;
        const Rect r = e.WorldRect();
        EXPECT_GE(r.x, -0.5f) << e.Path();
        EXPECT_GE(r.y, -0.5f) << e.Path();
        EXPECT_LE(r.x + r.width, kLayoutWidth + 0.5f) << e.Path();
        EXPECT_LE(r.y + r.height, kLayoutHeight + 0.5f) << e.Path();
    });

    ASSERT_TRUE(driver.Press("CreditsButton"));
    reachable({"Credit1Button", "Credit2Button", "Credit3Button", "Credit4Button", "Credit5Button",
               "Credit6Button", "CreditsCloseButton", "GetMoreCoinsButton"});
    // The popup covers the table.
    EXPECT_NE(driver.PressRefusal(driver.Find("DealButton"), "DealButton"), "");
    ASSERT_TRUE(driver.Press("CreditsCloseButton"));

    driver.Find("DebugPopup")->SetActive(true);
    driver.Frames(1);
    reachable({"DebugDealButton", "DebugCloseButton", "DebugCard1Value", "DebugCard5Suit"});
    ASSERT_TRUE(driver.Press("DebugCloseButton"));

    // A paid hand puts the double button where the buy-coins button was.
    DealHand("Jh Jd 3c 3s 9d");
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    reachable({"DoubleButton", "DealButton"});
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// Removes the first element of that name from a screen document.
bool RemoveElement(nlohmann::json& list, const std::string& name) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)["name"] == name) {
            list.erase(it);
            return true;
        }
        if (it->contains("children") && RemoveElement((*it)["children"], name)) return true;
    }
    return false;
}

TEST_F(GameScreenTest, ScreenWithoutADealButtonStaysInertAndSaysWhy) {
    std::ifstream in(ScreenLoader::FileFor("game"));
    nlohmann::json doc = nlohmann::json::parse(in);
    ASSERT_TRUE(RemoveElement(doc["elements"], "DealButton"));
    test::LogCapture log;
    driver.GetEngine().SetScreen(ScreenLoader::LoadJson("game", doc, "broken game.json"));
    driver.Frames(3);
    bool named = false;
    for (const auto& line : log.Lines())
        named = named || (line.level == LogLevel::Error &&
                          line.text.find("DealButton") != std::string::npos);
    EXPECT_TRUE(named);
    ASSERT_TRUE(driver.Press("Bet1Button"));  // nothing happens, nothing breaks
    driver.BackPress();
    driver.Frames(3);
    EXPECT_EQ(driver.ScreenName(), "game");

    // Nor do the ways in that bypass the buttons: its handlers called by name, and what the
    // table's cards, its paytable, the popups and the trainer's panel ask of it.
    auto* core = driver.Find("GameCore")->GetComponent<GameCore>();
    ASSERT_NE(core, nullptr);
    const std::int64_t coins = GameRound::coins;
    for (const char* handler : {"DealButtonPressed", "DoubleUpPressed", "Bet5ButtonPressed",
                                "Bet1ButtonPressed", "CreditsButtonPressed", "MenuButtonPressed"})
        EXPECT_TRUE(core->CallHandler(handler)) << handler;
    EXPECT_TRUE(core->CallHandler("ChangeBetTo", nlohmann::json(5)));
    core->ChangeBetTo(5);
    core->ChangeCoinsPerBet(100);
    core->DebugDeal(Card(Suit::Heart, Value::Ace), Card(Suit::Heart, Value::King),
                    Card(Suit::Heart, Value::Queen), Card(Suit::Heart, Value::Jack),
                    Card(Suit::Heart, Value::Ten));
    core->CardPicked(*driver.Find("Card2")->GetComponent<UICard>());
    core->CardHoldChanged();
    core->ShowTrainerCards();
    core->HideTrainerCards();
    core->RefreshCash();
    core->CashRefresh()();
    driver.Seconds(2.0);
    EXPECT_EQ(driver.ScreenName(), "game");
    EXPECT_FALSE(core->Round().hasDealed);
    EXPECT_FALSE(core->HasTrainerResultForDeal());
    EXPECT_EQ(GameRound::coins, coins);
    EXPECT_EQ(GameRound::coinsPerBet, 5);
    EXPECT_EQ(PrefKeys::betNumber.Get(), 0);
    EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");
}

}  // namespace
}  // namespace vp
