/*
 * Plays whole hands on the game screen and checks what the coach shows, what it reports and what
 * it leaves alone. StartWith stores the options, starts the table, subscribes to the verdicts and
 * raises the bet to five, so it comes first in each test. Tests then deal a fixed hand, press
 * holds and draw, and compare the panel's texts with the verdicts collected and, in some, with the
 * hand history. The later tests cover the warning popup, the options and the practice drills,
 * where coins must not move.
 */
#include <gtest/gtest.h>

#include "Halyard/PrefKeys.h"
#include "analysis/HoldMasks.h"
#include "backends/sdl/Keyboard.h"
#include "coach/CoachJudgement.h"
#include "coach/CoachOptions.h"
#include "coach/UICoach.h"
#include "engine/Preferences.h"
#include "history/HandHistory.h"
#include "support/GameScreen.h"
#include "table/UIPaytable.h"
#include "table/UIPaytableRow.h"

namespace vp::test {
namespace {

// The exact coach on the game screen, driven as a player drives it.
class CoachScreenTest : public GameScreenTest {
  protected:
    // The options are saved before the table starts, so the first deal already follows them. The
    // assertions in here only leave this helper, not the test that called it. The threshold is the
    // number of a choice, not an amount of credits.
    void StartWith(CoachMode mode, int threshold = 0,
                   std::string_view variant = "JACKS OR BETTER") {
        CoachOptions o;
        o.mode = mode;
        o.threshold = threshold;
        o.Save();
        Start(variant);
        coach = Core().Coach();
        ASSERT_NE(coach, nullptr);
        // Each verdict is copied into `verdicts` in the order it arrives, which lets tests count
        // them and match them with the hands played.
        listening = Core().coachVerdicts.Subscribe(
            [this](const CoachVerdict& v) { verdicts.push_back(v); });
        // Bet five through BET ONE (the bet-five button deals at once).
        for (int i = 0; i < 5 && Core().Round().betNumber != 5; ++i)
            ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_EQ(Core().Round().betNumber, 5);
    }
    // Each card is followed by a space, the last one too, so the text compared with it must end in
    // a space.
    std::string CardsOnTable() {
        std::string s;
        for (int i = 0; i < 5; ++i)
            s += CardToText(Card(Core().CardView(i).cardSuit, Core().CardView(i).cardValue)) + " ";
        return s;
    }

    // Not owned: it points at the coach of the table started last, and StartWith sets it anew.
    UICoach* coach = nullptr;
    std::vector<CoachVerdict> verdicts;
    std::shared_ptr<void> listening;
};

TEST_F(CoachScreenTest, ThePanelAfterTheDrawGivesBothHoldsTheirValuesAndTheCost) {
    StartWith(CoachMode::AfterTheDraw);
    DealHand("Qh Qc Kh 5s 8d");
    ASSERT_EQ(Text("DealButton/Text"), "DRAW");
    ASSERT_TRUE(coach->Values().has_value());  // in before DRAW appeared
    EXPECT_FALSE(Visible("CoachPanel"));
    // Hold counts cards from 1, while the masks count bits from 0, so {1, 2, 3} becomes 0b00111 in
    // the verdict below.
    Hold({1, 2, 3});
    DrawAndWait();
    ASSERT_TRUE(Visible("CoachPanel"));
    EXPECT_EQ(Text("CoachWords"),
              "YOU HELD Q\u2665 Q\u2663 K\u2665 \u00b7 BEST: HOLD Q\u2665 Q\u2663");
    EXPECT_EQ(Text("CoachValues"), "YOUR HOLD 7.04 CREDITS \u00b7 BEST 7.63 CREDITS");
    EXPECT_EQ(Text("CoachCost"), "\u22120.59 CREDITS");
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].heldMask, 0b00111);
    EXPECT_EQ(verdicts[0].bestMask, 0b00011);
    // The panel rounds to 7.04, 7.63 and 0.59; the verdict keeps the full figures.
    EXPECT_NEAR(verdicts[0].bestEV - verdicts[0].heldEV, 0.592044404, 1e-9);
    EXPECT_FALSE(verdicts[0].warned);
    EXPECT_FALSE(verdicts[0].drill);

    // WHY: the five best holds, best first.
    ASSERT_TRUE(driver.Press("CoachWhyButton"));
    ASSERT_TRUE(Visible("CoachWhy"));
    EXPECT_EQ(Text("CoachWhyLine1"), "11000  Qh Qc");
    EXPECT_EQ(Text("CoachWhyValue1"), "7.631822");
    EXPECT_EQ(Text("CoachWhyLine2"), "11100  Qh Qc Kh");
    // The fifth line is filled as well, so the list really has five holds.
    EXPECT_NE(Text("CoachWhyValue5"), "");
    ASSERT_TRUE(driver.Press("CoachWhyCloseButton"));
    EXPECT_FALSE(Visible("CoachWhy"));

    // The next deal clears it.
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_FALSE(Visible("CoachPanel"));
}

TEST_F(CoachScreenTest, ThePanelKeepsClearOfThePayColumnsAndTheCardsOfEveryLayout) {
    // The shortest and the longest paytables place their rows differently.
    for (const char* variant : {"JACKS OR BETTER", "DEUCES AND JOKER POKER"}) {
        SCOPED_TRACE(variant);
        StartWith(CoachMode::AfterTheDraw, 0, variant);
        driver.Frames(1);
        // Measured with no hand played: the place of the panel is what counts here, not whether it
        // is showing.
        const Rect panelRect = driver.Find("CoachPanel")->WorldRect();
        const auto overlaps = [&](const Rect& r) {
            // The comparisons are strict, so rectangles that only touch do not overlap: a panel
            // from 0 to 10 and a column starting at 10 pass.
            return panelRect.x < r.x + r.width && r.x < panelRect.x + panelRect.width &&
                   panelRect.y < r.y + r.height && r.y < panelRect.y + panelRect.height;
        };
        // Columns 2 to 6 are the five pay columns. Column 1 only names the row in a failure
        // message.
        for (const UIPaytableRow* row : Core().PaytableView().Rows())
            for (int column = 2; column <= 6; ++column)
                EXPECT_FALSE(overlaps(row->Column(column).WorldRect()))
                    << row->Column(1).Text() << " column " << column;
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(overlaps(Core().CardView(i).element().WorldRect())) << "card " << i;
        // The second pass starts another table and subscribes again, so the old subscription and
        // its verdicts are dropped first.
        listening.reset();
        verdicts.clear();
    }
}

TEST_F(CoachScreenTest, TheBestHoldAndOneAsGoodReadRight) {
    StartWith(CoachMode::AfterTheDraw);
    DealHand("Qh Qc Kh 5s 8d");
    Hold({1, 2});
    DrawAndWait();
    // Two wordings for a hold that costs nothing: this one when the hold is the best mask itself,
    // and AS GOOD AS THE BEST when another mask has the same value.
    EXPECT_EQ(Text("CoachCost"), "THE BEST HOLD");
    EXPECT_EQ(Text("CoachWords"), "YOU HELD Q\u2665 Q\u2663 \u00b7 BEST: HOLD Q\u2665 Q\u2663");
    // Four kings stood pat: worth what drawing to them is worth.
    DealHand("Ks Kh Kd Kc 7s");
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    EXPECT_EQ(Text("CoachCost"), "AS GOOD AS THE BEST");
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_FALSE(verdicts[0].Mistake());
    EXPECT_FALSE(verdicts[1].Mistake());
    // Exact equality, as a tie that was off by a rounding error would be reported as a mistake.
    EXPECT_EQ(verdicts[1].heldEV, verdicts[1].bestEV);
}

TEST_F(CoachScreenTest, SwitchedOffTheCoachShowsNothingAndItsTablesValueTheHistory) {
    StartWith(CoachMode::Off);
    DealHand("Qh Qc Kh 5s 8d");
    Hold({1, 2, 3});
    DrawAndWait();
    EXPECT_FALSE(Visible("CoachPanel"));
    // No verdict is sent with the coach off, so the history has to get its values without one.
    EXPECT_TRUE(verdicts.empty());
    // The tables are built for the hand history all the same, and value its hands.
    ASSERT_NE(coach->Tables(), nullptr);
    const std::vector<HandRecord> hands = HandHistory::All(Preferences::Store());
    ASSERT_EQ(hands.size(), 1u);
    // The history writes holds as patterns in card order: 11100 is the first three cards, mask
    // 0b00111.
    EXPECT_EQ(hands[0].held, "11100");
    EXPECT_EQ(hands[0].best, "11000");
    EXPECT_TRUE(hands[0].mistake);
    EXPECT_NEAR(hands[0].Cost(), 0.592044404, 1e-9);
}

TEST_F(CoachScreenTest, TheHistoryKeepsTheCoachsValuesOfEachHand) {
    StartWith(CoachMode::AfterTheDraw);
    for (const char* deal : {"Qh Qc Kh 5s 8d", "Ks Kh Kd Kc 7s"}) {
        DealHand(deal);
        // Three cards are held in both hands, which spoils the pair with a kicker and breaks up
        // the four kings, so both records carry a cost to compare.
        Hold({1, 2, 3});
        DrawAndWait();
    }
    ASSERT_EQ(verdicts.size(), 2u);
    const std::vector<HandRecord> hands = HandHistory::All(Preferences::Store());
    ASSERT_EQ(hands.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(hands[i].dealt);
        // Not a near comparison: the history must hold the very numbers the verdict gave, or the
        // panel and the history could disagree about a hand. Both lists are in playing order, so
        // the same index is the same hand.
        EXPECT_EQ(hands[i].heldEV, verdicts[i].heldEV);
        EXPECT_EQ(hands[i].bestEV, verdicts[i].bestEV);
        EXPECT_EQ(hands[i].mistake, verdicts[i].Mistake());
        EXPECT_EQ(hands[i].best, HoldPatternText(verdicts[i].bestMask));
    }
}

TEST_F(CoachScreenTest, TheWarningHoldsTheDrawEscapeChangesTheHoldEnterDrawsAnyway) {
    StartWith(CoachMode::WarnBeforeTheDraw);
    DealHand("Qh Qc Kh 5s 8d");
    // Read after the deal, so the stake is already gone from it.
    const std::int64_t coins = GameRound::coins;
    Hold({1, 2, 3});
    ASSERT_TRUE(driver.Press("DealButton"));
    ASSERT_TRUE(Visible("CoachWarningPopup"));
    EXPECT_EQ(Text("CoachWarningCost"), "THIS HOLD: \u22120.59 CREDITS");
    EXPECT_EQ(Text("CoachWarningHold"),
              "YOU HOLD Q\u2665 Q\u2663 K\u2665 \u00b7 BEST: HOLD Q\u2665 Q\u2663");
    // The draw waits, however long the player looks.
    Wait(2.0);
    // hasDealed stays true until the draw is made, which shows that the popup is holding the hand
    // back.
    EXPECT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(CardsOnTable(), "Qh Qc Kh 5s 8d ");
    EXPECT_FALSE(driver.Press("DealButton"));  // covered by the popup
    // A verdict belongs to the draw, so none is sent while the player is still deciding.
    EXPECT_TRUE(verdicts.empty());

    // Escape: CHANGE HOLD. The hand is still to be drawn and the cards can be held.
    driver.BackPress();
    driver.Frames(2);
    EXPECT_FALSE(Visible("CoachWarningPopup"));
    EXPECT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(Text("DealButton/Text"), "DRAW");
    // Holding a card already held lets it go, which leaves only the queens, the best hold.
    Hold({3});  // the king back
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_FALSE(Visible("CoachWarningPopup"));  // the right hold draws at once
    Wait(0.6);
    EXPECT_FALSE(Core().Round().hasDealed);
    // The cards drawn may win, so the sum allows for any payout. It would not balance if going
    // back to change the hold had taken a second stake.
    EXPECT_EQ(GameRound::coins + Core().Round().justWonCredits * GameRound::coinsPerBet,
              coins + Core().Round().justWonCoins);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].warned);  // heeded: counted right, the flag says it was warned
    EXPECT_FALSE(verdicts[0].Mistake());

    // DRAW ANYWAY (Enter presses it): the hold goes ahead and is the mistake it was.
    DealHand("Qh Qc Kh 5s 8d");
    Hold({1, 2, 3});
    ASSERT_TRUE(driver.Press("DealButton"));
    ASSERT_TRUE(Visible("CoachWarningPopup"));
    // Goes through the loaded key bindings, as a real key press does, to reach the popup's button.
    EXPECT_EQ(sdl::PressForKey(driver.GetEngine(), *sdl::KeyBindings::Load().For(SDLK_RETURN)), "");
    driver.Frames(1);
    EXPECT_FALSE(Visible("CoachWarningPopup"));
    Wait(0.6);
    EXPECT_FALSE(Core().Round().hasDealed);
    EXPECT_TRUE(Core().CardView(0).IsFaceShown());
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_TRUE(verdicts[1].warned);
    // Both flags are set: the warning was shown, and the hold it warned about was played all the
    // same.
    EXPECT_TRUE(verdicts[1].Mistake());
    EXPECT_TRUE(Visible("CoachPanel"));
}

TEST_F(CoachScreenTest, ACostBelowTheThresholdDrawsWithoutAWarning) {
    // Choice 2 is a threshold of 1 credit, and this hold costs 0.59.
    StartWith(CoachMode::WarnBeforeTheDraw, 2);  // over 1 credit only
    DealHand("Qh Qc Kh 5s 8d");
    Hold({1, 2, 3});  // costs 0.59
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_FALSE(Visible("CoachWarningPopup"));
    Wait(0.6);
    EXPECT_FALSE(Core().Round().hasDealed);
    ASSERT_EQ(verdicts.size(), 1u);
    // The threshold governs only the popup. The verdict still counts the hold as a mistake.
    EXPECT_TRUE(verdicts[0].Mistake());
    EXPECT_FALSE(verdicts[0].warned);
}

TEST_F(CoachScreenTest, TheOptionsStoreTheCoachAndShowWhatIsStored) {
    StartWith(CoachMode::Off);
    ASSERT_TRUE(driver.Press("OptionsButton"));
    EXPECT_EQ(driver.Find("CoachChoice")->Value(), 0);
    // Cleared so that the sound checked below can only come from the choices.
    ClearSounds();
    ASSERT_TRUE(driver.Choose("CoachChoice", 2));
    ASSERT_TRUE(driver.Choose("CoachThresholdChoice", 1));
    EXPECT_EQ(PrefKeys::CoachMode.Get(), 2);
    EXPECT_EQ(PrefKeys::CoachWarnThreshold.Get(), 1);
    EXPECT_TRUE(Played("button2"));
    ASSERT_TRUE(driver.Press("OptionsCloseButton"));
    // Opening again shows the stored choices and changes nothing.
    PrefKeys::CoachMode.Set(1);
    ClearSounds();
    ASSERT_TRUE(driver.Press("OptionsButton"));
    EXPECT_EQ(driver.Find("CoachChoice")->Value(), 1);
    EXPECT_EQ(driver.Find("CoachThresholdChoice")->Value(), 1);
    // Setting the controls to the stored values must not count as the player choosing: nothing is
    // written back, and no sound but the opening button's is played.
    EXPECT_EQ(PrefKeys::CoachMode.Get(), 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"button2"});  // the options button's own
    ASSERT_TRUE(driver.Press("OptionsCloseButton"));
    // The coach follows the option from the next deal on.
    DealHand("Qh Qc Kh 5s 8d");
    Hold({1, 2, 3});
    DrawAndWait();
    EXPECT_TRUE(Visible("CoachPanel"));
}

TEST_F(CoachScreenTest, PractisingMyMistakesStakesNothingAndEndsWhenEachIsPlayedRightTwice) {
    StartWith(CoachMode::AfterTheDraw);
    DealHand("Qh Qc Kh 5s 8d");
    Hold({1, 2, 3});
    DrawAndWait();
    ASSERT_EQ(coach->Mistakes().size(), 1u);
    // Banked first, so that a win from this hand cannot be added to the coins later and be taken
    // for a payout from the drill.
    ASSERT_TRUE(driver.Press("CreditsButton"));  // banks the payout
    ASSERT_TRUE(driver.Press("CreditsCloseButton"));
    // The figure that each drill hand is compared with, both after its deal and after its draw.
    const std::int64_t coins = GameRound::coins;
    const int plays = PrefKeys::NumberOfPlays.Get();

    ASSERT_TRUE(driver.Press("OptionsButton"));
    ASSERT_TRUE(driver.Press("PractiseMistakesButton"));
    EXPECT_FALSE(Visible("OptionsPopup"));
    ASSERT_TRUE(Visible("CoachDrill"));
    EXPECT_EQ(Text("CoachDrillText"), "PRACTISE MY MISTAKES: 0 OF 1 LEARNED");

    // Wrong once, then right twice: the drill is over.
    const auto playDrillHand = [&](bool right) {
        // A failed assertion ends only this lambda, so the calls that follow still run.
        ASSERT_TRUE(driver.Press("DealButton"));
        ASSERT_TRUE(Core().IsDrillRound());
        Wait(0.55);
        EXPECT_EQ(GameRound::coins, coins);  // no stake
        EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");
        // The mistake's ranks, the suits renamed: the queens are the pair, as dealt.
        ASSERT_EQ(Core().CardView(0).cardValue, Value::Queen);
        ASSERT_EQ(Core().CardView(1).cardValue, Value::Queen);
        ASSERT_EQ(Core().CardView(2).cardValue, Value::King);
        Hold(right ? std::initializer_list<int>{1, 2} : std::initializer_list<int>{1, 2, 3});
        EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");  // holds not kept
        DrawAndWait();
        EXPECT_EQ(Core().Round().justWonCoins, 0);  // nothing paid, whatever the cards
        EXPECT_EQ(GameRound::coins, coins);
        EXPECT_FALSE(Visible("DoubleButton"));
        EXPECT_TRUE(verdicts.back().drill);
    };
    // One wrong hand and one right one leave the mistake unlearned; the second right one takes the
    // count from 0 to 1 of 1 and ends the drill.
    playDrillHand(false);
    playDrillHand(true);
    EXPECT_EQ(Text("CoachDrillText"), "PRACTISE MY MISTAKES: 0 OF 1 LEARNED");
    playDrillHand(true);
    EXPECT_EQ(Text("CoachDrillText"), "PRACTISE MY MISTAKES: DONE, 1 OF 1 LEARNED");
    // The wrong drill hand would have made this 2 if drills were recorded as mistakes.
    EXPECT_EQ(coach->Mistakes().size(), 1u);  // drill hands add none
    EXPECT_EQ(PrefKeys::NumberOfPlays.Get(), plays);

    // The next deal is a staked one again.
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_FALSE(Core().IsDrillRound());
    // One full stake is taken, so the drill has left the table as it was for ordinary play.
    EXPECT_EQ(GameRound::coins, coins - Core().Round().Stake());
    EXPECT_FALSE(Visible("CoachDrill"));
}

TEST_F(CoachScreenTest, WithNoMistakesYetTheDrillSaysSoAndTheTablePlaysOn) {
    StartWith(CoachMode::AfterTheDraw);
    ASSERT_TRUE(driver.Press("OptionsButton"));
    ASSERT_TRUE(driver.Press("PractiseMistakesButton"));
    // With nothing to practise no drill begins, so the next deal takes its stake as usual.
    EXPECT_EQ(Text("CoachDrillText"), "PRACTISE MY MISTAKES: NONE YET");
    const std::int64_t coins = GameRound::coins;
    ASSERT_TRUE(driver.Press("DealButton"));
    EXPECT_FALSE(Core().IsDrillRound());
    EXPECT_EQ(GameRound::coins, coins - Core().Round().Stake());
}

TEST_F(CoachScreenTest, HardHandsHaveTheirTwoBestHoldsWithinOnePercent) {
    StartWith(CoachMode::Off, 0, "DEUCES WILD");  // drills work with the coach off too
    const std::int64_t coins = GameRound::coins;
    ASSERT_TRUE(driver.Press("OptionsButton"));
    ASSERT_TRUE(driver.Press("PractiseHardHandsButton"));
    ASSERT_NE(coach->Drill(), nullptr);
    // The drill is kDrillHands long, but only three of its hands are played below, enough to
    // sample the rule.
    EXPECT_EQ(coach->Drill()->Hands(), UICoach::kDrillHands);
    for (int hand = 0; hand < 3; ++hand) {
        ASSERT_TRUE(driver.Press("DealButton"));
        Wait(0.55);
        ASSERT_TRUE(coach->Values().has_value());
        const CoachHoldValues& v = *coach->Values();
        // Holds sorted best first, so order[0] is the best and the search below can stop at the
        // first smaller value.
        const std::array<int, 32> order = v.Order();
        // Holds that tie with the best are skipped: second is the first value strictly below it.
        // It stays at -1 if every hold is worth the same, and the check that it is above zero then
        // fails.
        std::int64_t second = -1;
        for (int m : order)
            if (v.scaled[static_cast<std::size_t>(m)] <
                v.scaled[static_cast<std::size_t>(order[0])]) {
                second = v.scaled[static_cast<std::size_t>(m)];
                break;
            }
        const std::int64_t best = v.scaled[static_cast<std::size_t>(order[0])];
        EXPECT_GT(second, 0);
        // Within one percent of the best: if the best were 1000, the second would have to be 990
        // or more.
        EXPECT_LE(static_cast<double>(best - second), 0.01 * static_cast<double>(best))
            << CardsOnTable();
        // Any hold will do, as only the coins and the panel are checked after the draw.
        Hold({1});
        DrawAndWait();
        EXPECT_EQ(GameRound::coins, coins);
        EXPECT_TRUE(Visible("CoachPanel"));  // drills coach whatever the option
    }
}

}  // namespace
}  // namespace vp::test
