// The card, paytable, banner and debug views on the game screen.
#include <gtest/gtest.h>

#include "cards/CardCombinationCreator.h"
#include "engine/Display.h"
#include "support/GameScreen.h"
#include "table/UIDebugPopup.h"
#include "table/UIMessage.h"
#include "table/UIPaytable.h"
#include "table/UIPaytableRow.h"

namespace vp {
namespace {

using test::GameScreenTest;

// Starts the game once per variant, one for each row count from 9 to 15, and compares the layout
// the view chose with the table's figures.
TEST_F(GameScreenTest, PaytableRowLayoutFollowsTheRowCount) {
    struct Case {
        const char* variant;
        std::size_t rows;
        float rowHeight;
        float offsetY;
        float fontSize;  // of the template for that count
    };
    const Case cases[] = {
        {"ALL AMERICAN", 9, 43.0f, 19.0f, 28.0f},
        {"2 WAYS ROYAL", 10, 38.5f, 18.0f, 26.0f},
        {"ACES AND FACES", 11, 35.0f, 17.0f, 24.0f},
        {"ACES AND EIGHTS", 12, 32.0f, 18.5f, 22.0f},
        {"DOUBLE DOUBLE ACES AND FACES", 13, 29.6f, 18.0f, 20.0f},
        {"DOUBLE DOUBLE BONUS PLUS", 14, 27.6f, 17.5f, 18.0f},
        {"SUPER DOUBLE DOUBLE BONUS", 15, 25.8f, 15.5f, 18.0f},
    };
    for (const Case& c : cases) {
        Start(c.variant);
        const UIPaytable& view = Core().PaytableView();
        // An assertion, not an expectation, because the row count is used as an index just below.
        ASSERT_EQ(view.Rows().size(), c.rows) << c.variant;
        EXPECT_FLOAT_EQ(view.rowHeight, c.rowHeight) << c.variant;
        EXPECT_FLOAT_EQ(view.paytableOffsetY, c.offsetY) << c.variant;
        for (std::size_t k : {std::size_t{0}, std::size_t{1}, c.rows - 1}) {
            const Vec2 at = view.Rows()[k]->element().LocalPosition();
            EXPECT_NEAR(at.x, 6.0f, 1e-3) << c.variant;
            // Rows go downwards from the offset, so y is negative: with 9 rows the last one (k =
            // 8) lies at -8 * 43 - 19 = -363.
            EXPECT_NEAR(at.y, -static_cast<float>(k) * c.rowHeight - c.offsetY, 1e-3) << c.variant;
        }
        EXPECT_FLOAT_EQ(view.Rows()[0]->Column(1).FontSize(), c.fontSize) << c.variant;
        EXPECT_EQ(view.Rows()[0]->Column(1).Text(),
                  GameRound::CurrentPaytable->rows[0].cc->combinationName);
    }
    // Sixteen rows and more share the last layout.
    EXPECT_FLOAT_EQ(UIPaytable::LayoutFor(16).rowHeight, 25.8f);
    EXPECT_FLOAT_EQ(UIPaytable::LayoutFor(16).offsetY, 15.5f);
    EXPECT_EQ(UIPaytable::LayoutFor(16).templateRows, 0);
    EXPECT_EQ(UIPaytable::LayoutFor(14).templateRows, 0);
}

// The top row lights marker3, the bottom row marker2 and a row between them marker. The default
// paytable has nine rows, so rows 0, 4 and 8 cover the three cases.
TEST_F(GameScreenTest, MarkersOfTheTopTheBottomAndTheOtherRows) {
    Start();
    UIPaytable& view = Core().PaytableView();
    // Joins the names of the active markers, so a second marker lit on the same row would also
    // fail the comparison.
    const auto shown = [&](int row) {
        const UIPaytableRow& r = *view.Rows()[static_cast<std::size_t>(row)];
        return std::string(r.Marker().ActiveSelf() ? "marker" : "") +
               (r.Marker2().ActiveSelf() ? "marker2" : "") +
               (r.Marker3().ActiveSelf() ? "marker3" : "");
    };
    view.HighlightRow("CCRoyalFlush");
    EXPECT_EQ(shown(0), "marker3");
    view.HighlightRow("CCFlush");
    EXPECT_EQ(shown(4), "marker");
    view.HighlightRow("CCJacksOrBetter");
    EXPECT_EQ(shown(8), "marker2");
    view.HighlightRow("CCNone");  // no such row: nothing happens
    view.HideHighlight();
    for (int row = 0; row < 9; ++row) EXPECT_EQ(shown(row), "") << row;
}

// With one row the top and bottom flags are both set, and the bottom one decides the marker.
TEST_F(GameScreenTest, SingleRowPaytableUsesTheBottomMarker) {
    auto one = std::make_unique<Paytable>();
    one->rows.emplace_back(CreateCombinationByClassName("CCJacksOrBetter"), 1, 2, 3, 4, 5);
    one->deck = std::make_unique<StandardDeck>();
    one->modeName = "ONE ROW";
    // The paytable is filled in before this move, which leaves the local pointer null, and
    // installed before Start so that the view is built from it.
    GameRound::CurrentPaytable = std::move(one);
    Start();
    UIPaytableRow& row = *Core().PaytableView().Rows().at(0);
    EXPECT_TRUE(row.isTopRow);
    EXPECT_TRUE(row.isBottomRow);
    row.ShowMarker();
    EXPECT_TRUE(row.Marker2().ActiveSelf());
    EXPECT_FALSE(row.Marker3().ActiveSelf());
}

// The argument counts bets while Column counts texts, and text 1 is the combination's name. Bet 3
// therefore marks Column(4), the 750, and leaves its neighbours as bare numbers.
TEST_F(GameScreenTest, CurrentBetColumnIsBlackMarkup) {
    Start();
    UIPaytableRow& royal = *Core().PaytableView().Rows()[0];
    royal.SelectColumn(3);
    EXPECT_EQ(royal.Column(2).Text(), "250");
    EXPECT_EQ(royal.Column(3).Text(), "500");
    EXPECT_EQ(royal.Column(4).Text(), "<color=black>750</color>");
    EXPECT_EQ(royal.Column(5).Text(), "1000");
    EXPECT_EQ(royal.Column(6).Text(), "4000");
    // Bet 0 stands for no column: the markup goes from the five pay texts.
    royal.SelectColumn(0);
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(royal.Column(c).Text().find('<'), std::string::npos);
}

TEST_F(GameScreenTest, TrainerFadingKeepsTheHandsRowAndTheFirstTextsColour) {
    Start();
    UIPaytable& view = Core().PaytableView();
    // Read before any fading, as the reference for the red channel of the texts checked below.
    const Color nameColour = view.Rows()[0]->Column(1).GetColor();
    Element* kept = view.FadeRowForTrainerFeedback("CCFlush");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept, &view.Rows()[4]->element());
    for (std::size_t r = 0; r < view.Rows().size(); ++r) {
        // Row 4 is the flush, the only one to keep full alpha; the others drop to one half.
        const float alpha = r == 4 ? 1.0f : 0.5f;
        for (int c = 1; c <= 6; ++c) {
            const Color colour = view.Rows()[r]->Column(c).GetColor();
            EXPECT_FLOAT_EQ(colour.a, alpha) << r << " " << c;
            EXPECT_FLOAT_EQ(colour.r, nameColour.r);
        }
    }
    EXPECT_EQ(driver.Find("Frame1")->GetColor(), view.fadeOutFrameColor);
    // A hand that pays nothing fades every row.
    EXPECT_EQ(view.FadeRowForTrainerFeedback("CCNone"), nullptr);
    // Row 4 was at full alpha after the call before, so this shows that a null result still fades
    // the rows.
    EXPECT_FLOAT_EQ(view.Rows()[4]->Column(1).GetColor().a, 0.5f);

    // The next deal fades everything back in.
    ASSERT_TRUE(driver.Press("DealButton"));
    for (const UIPaytableRow* row : view.Rows()) EXPECT_FLOAT_EQ(row->Column(6).GetColor().a, 1.0f);
    EXPECT_EQ(driver.Find("Frame3")->GetColor(), view.fadeInFrameColor);
}

// Core().CardView counts from 0 and the element names from 1, so view 2 is the element Card3.
TEST_F(GameScreenTest, CardGivenNothingStaysFaceDown) {
    Start();
    UICard& card = Core().CardView(2);
    card.Flip(Suit::Club, Value::Nothing, 0.1f);
    // Three times the flip's 0.1 s, so a face that was going to appear would have done so by now.
    Wait(0.3);
    EXPECT_FALSE(Visible("Card3/Face"));
    EXPECT_TRUE(Visible("Card3/Back"));

    card.Flip(Suit::Heart, Value::Queen, 0.1f);
    // The picture is already set when Flip returns; the face is checked only after the 0.1 s turn
    // is over.
    EXPECT_EQ(driver.Find("Card3/Face")->Picture(), "HeartQueen");
    Wait(0.15);
    EXPECT_TRUE(Visible("Card3/Face"));
    EXPECT_FALSE(Visible("Card3/Back"));

    // Shown at once and silently, without changing the card the view holds.
    ClearSounds();
    card.FlipInstant(Suit::Club, Value::Joker);
    EXPECT_TRUE(Visible("Card3/Face"));
    EXPECT_EQ(driver.Find("Card3/Face")->Picture(), "Joker");
    // The joker is only displayed: the view still holds the queen from the timed flip.
    EXPECT_EQ(card.cardValue, Value::Queen);
    card.FlipInstant(Suit::Club, Value::Nothing);
    EXPECT_TRUE(Visible("Card3/Back"));
    EXPECT_FALSE(Visible("Card3/Face"));
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(GameScreenTest, BannerCyclesTwoSecondsATextAndHoldsAFixedOne) {
    Start("DEUCES WILD");
    UIMessage& banner = Core().Message();
    Wait(2.1);  // past the start's own banner routine
    banner.Show();
    EXPECT_EQ(banner.Text(), "DEUCES WILD");
    Wait(1.95);
    EXPECT_EQ(banner.Text(), "DEUCES WILD");
    Wait(0.1);  // 2 s and a frame or two
    EXPECT_EQ(banner.Text(), "BET 5 CREDITS");
    Wait(1.95);  // 4 s: each text 2 s plus up to two frames
    EXPECT_EQ(banner.Text(), "BET 5 CREDITS");
    Wait(1.0);
    EXPECT_EQ(banner.Text(), "GOOD LUCK");
    Wait(2.0);
    EXPECT_EQ(banner.Text(), "DEUCES WILD");

    banner.Show("MEGA JACKPOT!!!");
    // Long enough for several changes of text if the fixed one were still cycling.
    Wait(10.0);
    EXPECT_EQ(banner.Text(), "MEGA JACKPOT!!!");
    // Without a text the cycle takes over again, from its first entry rather than where it had
    // stopped.
    banner.Show();
    EXPECT_EQ(banner.Text(), "DEUCES WILD");

    // Hidden, it does not cycle.
    banner.Hide();
    // A running cycle would show the third text after 5 s, so finding the first one proves that it
    // stopped.
    Wait(5.0);
    EXPECT_EQ(banner.Text(), "DEUCES WILD");
}

// In a deuces deck the wild two takes the place of the plain two, so the list still has 13 values.
TEST_F(GameScreenTest, DebugListsFollowTheDeck) {
    Start("DEUCES WILD");
    auto& popup = *driver.Find("DebugPopup")->GetComponent<UIDebugPopup>();
    const auto& options = driver.Find("DebugCard1Value")->Options();
    ASSERT_EQ(options.size(), 13u);
    EXPECT_EQ(options[0], "WildTwo");
    EXPECT_EQ(options[1], "Three");
    EXPECT_EQ(options[12], "Ace");
    EXPECT_EQ(popup.debugCards[0].value, Value::WildTwo);
    // The five debug cards start on successive options: WildTwo, Three, Four, Five, Six. Card 5
    // therefore holds Six, and the third list below stands at index 2.
    EXPECT_EQ(popup.debugCards[4].value, Value::Six);
    for (const Card& c : popup.debugCards) EXPECT_EQ(c.suit, Suit::Club);
    EXPECT_EQ(driver.Find("DebugCard3Value")->Value(), 2);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

using test::GameScreenTest;

TEST_F(GameScreenTest, PaytableIsInsetOnTallScreens) {
    // Set before Start, as the inset is checked on the screen that Start brings up. The height is
    // about 2.17 times the width here, against 1.78 for the 720 by 1280 screen below, which gets
    // no inset.
    Display::SetPixelSize(1125, 2436);
    Start();
    const RectGeometry& rect = Core().PaytableView().element().rect;
    EXPECT_EQ(rect.OffsetMin(), (Vec2{110.0f, 0.0f}));
    // The right edge moves inwards by a negative offset, so 110 and -110 narrow the paytable
    // equally on both sides.
    EXPECT_EQ(rect.OffsetMax(), (Vec2{-110.0f, 0.0f}));
    Display::SetPixelSize(720, 1280);
    Start();
    EXPECT_EQ(Core().PaytableView().element().rect.OffsetMin(), (Vec2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace vp
