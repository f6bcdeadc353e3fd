#include <gtest/gtest.h>

#include "Halyard/PrefKeys.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/Element.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/GameCore.h"
#include "game/GameServices.h"
#include "support/HandHelpers.h"
#include "support/ServiceHelpers.h"
#include "table/UICard.h"
#include "table/UICardFaces.h"
#include "table/UIPaytable.h"
#include "table/UIPaytableRow.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerJudgement.h"
#include "trainer/UICardTrainer.h"
#include "trainer/UITrainer.h"

namespace vp::test {
namespace {

// The game screen with the trainer switched on, ten frames a second: the deal is done after
// five frames and the search, one pattern a frame, reports 32 frames after the deal, so a
// quick draw is paid while the search still runs.
class GameCoreTrainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameServices::Set(GameServices::Quiet());  // no gift popup over the table
        PrefKeys::TrainerActive.Set(1);
        Random::Seed(20240611);
        GameRound::CurrentPaytable = Variant("DEUCES WILD");
        driver.LoadScreen("game");
        core = driver.Find("GameCore")->GetComponent<GameCore>();
        ASSERT_NE(core, nullptr);
        panel = driver.Find("TrainerUI")->GetComponent<UITrainer>();
        ASSERT_NE(panel, nullptr);
        NextDeal();
    }
    void TearDown() override {
        GameRound::CurrentPaytable.reset();
        GameServices::Set(nullptr);
    }

    // Waits for the DRAW button and the search's result.
    void AwaitResult() {
        for (int k = 0; k < 60 && (core->Round().isWaitingForTrainer || !core->Round().hasDealed ||
                                   driver.Text("DealButton/Text") != "DRAW");
             ++k)
            driver.Frames(1);
        ASSERT_FALSE(core->Round().isWaitingForTrainer);
    }
    void Hold(const HoldPattern& pattern) {
        for (int i = 0; i < 5; ++i) {
            if (pattern[static_cast<std::size_t>(i)] == 1) core->CardView(i).Hold();
        }
    }
    void DrawAndAwaitPayout() {
        ASSERT_TRUE(driver.Press("DealButton"));
        for (int k = 0; k < 20 && core->Round().hasDealed; ++k) driver.Frames(1);
        ASSERT_FALSE(core->Round().hasDealed);
    }
    void NextDeal() {
        const DriverResult pressed = driver.Press("DealButton");
        ASSERT_TRUE(pressed) << pressed.message;
        ASSERT_TRUE(core->Round().hasDealed);
    }
    // A hold well outside the tolerance: the lowest entry other than holding nothing.
    HoldPattern PoorHold() const {
        for (const TrainerEntry& e : core->TrainerSearchResult().entries) {
            if (e.pattern != HoldPattern{}) return e.pattern;
        }
        return {};
    }
    bool Active(const char* path) const { return driver.Find(path)->ActiveInHierarchy(); }
    static std::string HoldMark(int i) { return "Card" + std::to_string(i + 1) + "/Hold"; }
    // What the table cards show: the recommended hold (the dealt cards it keeps, backs for the
    // rest) or the final hand, and the HOLD marks of that hold.
    void ExpectTableShows(const HoldPattern& marks, bool recommended) const {
        for (int i = 0; i < 5; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const UICard& view = core->CardView(i);
            EXPECT_EQ(driver.Visible(HoldMark(i)), marks[k] == 1) << i;
            if (recommended) {
                EXPECT_EQ(view.IsFaceShown(), marks[k] == 1) << i;
            } else {
                EXPECT_TRUE(view.IsFaceShown()) << i;
                EXPECT_EQ(view.face, UICardFaces::Picture(core->Round().tempPlayerHand[k].suit,
                                                          core->Round().tempPlayerHand[k].value));
            }
        }
    }

    HeadlessDriver driver{0.1};
    GameCore* core = nullptr;
    UITrainer* panel = nullptr;
};

TEST_F(GameCoreTrainerTest, OptimalHoldsShowTheOptimalPanelWithTheStreakFromTheSecond) {
    AwaitResult();
    const HoldPattern best = core->TrainerSearchResult().Recommended().pattern;
    EXPECT_FALSE(Active("TrainerUI"));  // nothing before the draw
    Hold(best);
    DrawAndAwaitPayout();
    EXPECT_EQ(core->Round().playerCardsHolded, best);
    ASSERT_TRUE(Active("TrainerUI"));
    EXPECT_FALSE(Active("NotOptimal"));
    const bool upper = Active("Optimal1");
    EXPECT_NE(upper, Active("Optimal2"));
    EXPECT_TRUE(Active(upper ? "Optimal1_noRow" : "Optimal2_noRow"));
    EXPECT_FALSE(Active(upper ? "Optimal1_row" : "Optimal2_row"));
    EXPECT_FALSE(Active("TrainerTooltip"));  // the hint belongs to the not-optimal panel

    NextDeal();
    EXPECT_FALSE(Active("TrainerUI"));  // every deal hides it
    AwaitResult();
    Hold(core->TrainerSearchResult().Recommended().pattern);
    DrawAndAwaitPayout();
    const bool upper2 = Active("Optimal1");
    EXPECT_TRUE(Active(upper2 ? "Optimal1_row" : "Optimal2_row"));
    EXPECT_EQ(driver.Text(upper2 ? "Optimal1_row_text" : "Optimal2_row_text"), "2 IN A ROW");
    EXPECT_EQ(panel->optimalCounter(), 2);
}

TEST_F(GameCoreTrainerTest, PoorHoldShowsTheRecommendedCardsAndTouchShowsThemOnTheTable) {
    AwaitResult();
    const HoldPattern best = core->TrainerSearchResult().Recommended().pattern;
    const HoldPattern poor = PoorHold();
    ASSERT_NE(poor, best);
    Hold(poor);
    DrawAndAwaitPayout();
    ASSERT_TRUE(Active("TrainerUI"));
    EXPECT_TRUE(Active("NotOptimal"));
    EXPECT_FALSE(Active("Optimal1"));
    EXPECT_FALSE(Active("Optimal2"));
    EXPECT_EQ(core->Round().trainerCardsHolded, best);
    EXPECT_EQ(PrefKeys::trainerTooltipShowCounter.Get(), 1);
    // Every row faded but the final hand's (all of them when it does not pay).
    int unfaded = 0;
    for (const UIPaytableRow* row : core->PaytableView().Rows())
        unfaded += row->Column(1).Alpha() == 1.0f ? 1 : 0;
    EXPECT_EQ(unfaded, core->Round().isLosingHand ? 0 : 1);
    driver.Frames(1);  // the small cards become active and set themselves up
    // The small cards: the dealt card where the best hold keeps it, a back elsewhere. This is
    // the panel's first appearance, and the cards still show what they were given.
    for (int i = 0; i < 5; ++i) {
        const std::string card = "NotOptimal/Cards/TrainerCard" + std::to_string(i + 1);
        const auto* view = driver.Find(card)->GetComponent<UICardTrainer>();
        const bool held = best[static_cast<std::size_t>(i)] == 1;
        EXPECT_EQ(view->faceImage->ActiveInHierarchy(), held) << card;
        EXPECT_EQ(view->backImage->ActiveInHierarchy(), !held) << card;
        if (held) {
            EXPECT_EQ(view->cardValue, core->Round().dealHand[static_cast<std::size_t>(i)].value);
        }
    }

    EXPECT_EQ(driver.Text("BestHoldText"),
              BestHoldText(TrainerHoldCards(core->Round().dealHand, best)));

    // A finger held on the panel: the recommended hold on the table, with its HOLD marks, and
    // the hint gone for good; lifted, the final hand and the player's own marks come back.
    ASSERT_TRUE(driver.Touch("TrainerUI"));
    EXPECT_EQ(PrefKeys::trainerTooltipShowCounter.Get(), 999);
    EXPECT_FALSE(Active("TrainerTooltip"));
    ExpectTableShows(best, true);
    driver.Frames(4);  // held longer than a tap
    ASSERT_TRUE(driver.Release());
    ExpectTableShows(poor, false);
}

TEST_F(GameCoreTrainerTest, ClickOnThePanelKeepsTheBestHoldUntilTheNextClick) {
    AwaitResult();
    const HoldPattern best = core->TrainerSearchResult().Recommended().pattern;
    const HoldPattern poor = PoorHold();
    Hold(poor);
    DrawAndAwaitPayout();
    ASSERT_TRUE(Active("NotOptimal"));
    ASSERT_TRUE(driver.Press("TrainerUI"));  // down and up at once, as a mouse click
    driver.Frames(5);
    EXPECT_TRUE(panel->IsShowingBestHold());
    ExpectTableShows(best, true);
    ASSERT_TRUE(driver.Press("TrainerUI"));
    EXPECT_FALSE(panel->IsShowingBestHold());
    ExpectTableShows(poor, false);
    // The next deal starts from the player's view.
    ASSERT_TRUE(driver.Press("TrainerUI"));
    NextDeal();
    EXPECT_FALSE(panel->IsShowingBestHold());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(driver.Visible(HoldMark(i))) << i;
}

TEST_F(GameCoreTrainerTest, FeedbackWaitsForTheSearchWhenTheDrawComesFirst) {
    // Draw at once, holding nothing: paid after half a second, long before the search ends.
    for (int k = 0; k < 20 && driver.Text("DealButton/Text") != "DRAW"; ++k) driver.Frames(1);
    DrawAndAwaitPayout();
    ASSERT_TRUE(core->Round().isWaitingForTrainer);
    EXPECT_FALSE(Active("TrainerUI"));
    for (int k = 0; k < 40 && core->Round().isWaitingForTrainer; ++k) driver.Frames(1);
    EXPECT_TRUE(Active("TrainerUI"));  // shown by the result's arrival
}

TEST_F(GameCoreTrainerTest, SwitchedOffWhileTheSearchRunsShowsNoPanelAndFadesNothing) {
    for (int k = 0; k < 20 && driver.Text("DealButton/Text") != "DRAW"; ++k) driver.Frames(1);
    DrawAndAwaitPayout();
    ASSERT_TRUE(core->Round().isWaitingForTrainer);
    PrefKeys::TrainerActive.Set(0);
    for (int k = 0; k < 40 && core->Round().isWaitingForTrainer; ++k) driver.Frames(1);
    ASSERT_FALSE(core->Round().isWaitingForTrainer);
    EXPECT_FALSE(Active("TrainerUI"));
    for (const UIPaytableRow* row : core->PaytableView().Rows())
        EXPECT_FLOAT_EQ(row->Column(1).Alpha(), 1.0f);
}

TEST_F(GameCoreTrainerTest, SwitchedOnAfterTheDealGivesNoFeedbackOnAnOldResult) {
    AwaitResult();
    EXPECT_TRUE(core->HasTrainerResultForDeal());
    PrefKeys::TrainerActive.Set(0);
    DrawAndAwaitPayout();
    NextDeal();                                     // no search for this deal
    EXPECT_FALSE(core->HasTrainerResultForDeal());  // the result in is the last deal's
    PrefKeys::TrainerActive.Set(1);
    for (int k = 0; k < 20 && driver.Text("DealButton/Text") != "DRAW"; ++k) driver.Frames(1);
    DrawAndAwaitPayout();
    EXPECT_FALSE(Active("TrainerUI"));
}

TEST_F(GameCoreTrainerTest, PanelSitsJustBelowAnUpperRowAndJustAboveALowerOne) {
    AwaitResult();
    DrawAndAwaitPayout();  // the round the fixture dealt
    const Paytable& paytable = *GameRound::CurrentPaytable;
    const auto dealAndHoldAll = [&](std::string_view cards) {
        const auto h = Hand(paytable, cards);
        core->DebugDeal(h[0], h[1], h[2], h[3], h[4]);
        AwaitResult();
        Hold({1, 1, 1, 1, 1});
        DrawAndAwaitPayout();
        ASSERT_TRUE(Active("TrainerUI"));
    };
    const Element& panelElement = *driver.Find("TrainerUI");

    // Four deuces, the second row: as good as the best hold, the optimal panel under the row.
    dealAndHoldAll("2c 2d 2h 2s 5c");
    EXPECT_TRUE(Active("Optimal1"));
    const Rect upper = core->PaytableView().RowFor("CC4Deuces")->element().WorldRect();
    const Rect below = panelElement.WorldRect();
    EXPECT_NEAR(below.Max().y, upper.Min().y, 10.0f);
    EXPECT_LT(below.Center().y, upper.Center().y);
    EXPECT_EQ(panelElement.Parent()->Name(), "CanvasTrainer");

    // Three of a kind held with two odd cards, the bottom row: not optimal, the panel above.
    dealAndHoldAll("5c 5d 5h 9s Kc");
    EXPECT_TRUE(Active("NotOptimal"));
    const Rect lower = core->PaytableView().RowFor("CC3OfAKind")->element().WorldRect();
    const Rect above = panelElement.WorldRect();
    EXPECT_NEAR(above.Min().y, lower.Max().y, 10.0f);
    EXPECT_GT(above.Center().y, lower.Center().y);
}

TEST_F(GameCoreTrainerTest, HintHiddenFromTheSixthNotOptimalPanel) {
    PrefKeys::trainerTooltipShowCounter.Set(0);
    const std::array<Card, 5> backs{};
    for (int k = 1; k <= 5; ++k) {
        panel->ShowNotOptimal(backs);
        EXPECT_TRUE(Active("TrainerTooltip")) << k;
    }
    panel->ShowNotOptimal(backs);
    EXPECT_FALSE(Active("TrainerTooltip"));
    EXPECT_EQ(PrefKeys::trainerTooltipShowCounter.Get(), 6);
}

}  // namespace
}  // namespace vp::test
