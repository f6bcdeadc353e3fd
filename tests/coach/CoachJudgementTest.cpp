/*
 * Checks how a hold is judged, worded, ranked and warned about, with no game screen involved. A
 * deal is parsed, an advisor's values for its holds are gathered once, and the verdict, the
 * warning and the list of reasons are then read from those values. The fixture shares one paytable
 * and two advisors among its tests, the one-credit advisor being built from the five-credit one's
 * tables. The text formatting and the stored options are tested apart from the fixture, as they
 * need no tables.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Halyard/PrefKeys.h"
#include "analysis/HoldAdvisor.h"
#include "analysis/HoldMasks.h"
#include "cards/CardText.h"
#include "coach/CoachJudgement.h"
#include "coach/CoachOptions.h"
#include "engine/Preferences.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

// One set of Jacks or Better tables for the whole suite (they take a tenth of a second).
class CoachJudgementTest : public ::testing::Test {
  protected:
    // The order matters: bet1 is built from bet5's shared tables, and both advisors need the
    // paytable. The fixture owns all three as raw pointers until TearDownTestSuite.
    static void SetUpTestSuite() {
        paytable = VariantCatalogue::Create("JACKS OR BETTER").release();
        bet5 = new HoldAdvisor(*paytable, 5, 0);
        bet1 = new HoldAdvisor(bet5->SharedTables(), *paytable, 1);
    }
    // Deletes in the reverse order of building, so nothing goes before what was built from it.
    static void TearDownTestSuite() {
        delete bet1;
        delete bet5;
        delete paytable;
    }
    // A line that does not parse fails the test but does not stop it, so the checks after it would
    // run on whatever cards were left.
    static std::array<Card, 5> Deal(std::string_view text) {
        std::array<Card, 5> cards{};
        std::string error;
        EXPECT_TRUE(ParseHandLine(text, *paytable->deck, cards, error)) << error;
        return cards;
    }
    static inline Paytable* paytable = nullptr;
    static inline HoldAdvisor* bet5 = nullptr;
    static inline HoldAdvisor* bet1 = nullptr;
};

TEST_F(CoachJudgementTest, AKickerHeldWithAPairIsAMistakeInWordsValuesAndCost) {
    const auto deal = Deal("Qh Qc Kh 5s 8d");
    const CoachHoldValues values = CoachHoldValues::Of(*bet5, deal);
    // Bit 0 stands for the first card, so 0b00011 holds the two queens and 0b00111 adds the king.
    EXPECT_EQ(values.bestMask, 0b00011);
    const CoachVerdict v = values.Verdict(0b00111);
    EXPECT_TRUE(v.Mistake());
    EXPECT_EQ(v.heldMask, 0b00111);
    EXPECT_NEAR(v.heldEV, 7.039777983, 1e-9);
    EXPECT_NEAR(v.bestEV, 7.631822387, 1e-9);
    // The cost is best less held: 7.631822387 - 7.039777983 = 0.592044404, in credits at a bet of
    // five.
    EXPECT_NEAR(v.Cost(), 0.592044404, 1e-9);
    EXPECT_EQ(CoachHoldWords(deal, v.heldMask, v.bestMask),
              "YOU HELD Q\u2665 Q\u2663 K\u2665 \u00b7 BEST: HOLD Q\u2665 Q\u2663");
    // The last argument turns the wording to the present tense, for a hand not yet drawn.
    EXPECT_EQ(CoachHoldWords(deal, v.heldMask, v.bestMask, true),
              "YOU HOLD Q\u2665 Q\u2663 K\u2665 \u00b7 BEST: HOLD Q\u2665 Q\u2663");
    EXPECT_EQ(CoachCostText(v.Cost()), "\u22120.59 CREDITS");
    EXPECT_EQ(CoachCreditsText(v.bestEV), "7.63 CREDITS");
}

TEST_F(CoachJudgementTest, DrawingFiveAndHoldingNothingAreWorded) {
    const auto deal = Deal("2s 4d 7h 9c 3s");
    const CoachHoldValues values = CoachHoldValues::Of(*bet1, deal);
    EXPECT_EQ(values.bestMask, 0);
    // 0b01000 is the fourth card, the nine.
    EXPECT_EQ(CoachHoldWords(deal, 0b01000, values.bestMask),
              "YOU HELD 9\u2663 \u00b7 BEST: DRAW FIVE");
    EXPECT_EQ(CoachHoldWords(deal, 0, 0b01000), "YOU DREW FIVE \u00b7 BEST: HOLD 9\u2663");
    EXPECT_TRUE(values.Right(0));
    EXPECT_FALSE(values.Right(0b01000));
}

TEST_F(CoachJudgementTest, AHoldAsGoodAsTheBestIsRightAndNeverWarned) {
    // Four kings: standing pat is worth exactly as much as drawing to them.
    const auto deal = Deal("Ks Kh Kd Kc 7s");
    const CoachHoldValues values = CoachHoldValues::Of(*bet1, deal);
    EXPECT_EQ(values.bestMask, 0b01111);  // of equal values the smaller mask
    const CoachVerdict v = values.Verdict(0b11111);
    EXPECT_FALSE(v.Mistake());
    // Compared exactly on purpose: the smallest rounding difference would turn this tie into a
    // mistake.
    EXPECT_EQ(v.heldEV, v.bestEV);
    EXPECT_EQ(v.Cost(), 0.0);
    EXPECT_FALSE(CoachWarns(values, 0b11111, 0.0));
    // Breaking up the four kings has a real cost, so even a threshold of zero warns.
    EXPECT_TRUE(CoachWarns(values, 0b00111, 0.0));
}

TEST_F(CoachJudgementTest, TheWarningKeepsToItsThreshold) {
    // A warning needs a cost above the threshold: 0.592 passes 0.0 and 0.1 but not 1.0, while
    // throwing the pair away loses more than a whole credit.
    const CoachHoldValues values = CoachHoldValues::Of(*bet5, Deal("Qh Qc Kh 5s 8d"));
    struct Case {
        int held;
        double threshold;
        bool warns;
    } cases[] = {
        {0b00111, 0.0, true},  {0b00111, 0.1, true}, {0b00111, 1.0, false},  // costs 0.59
        {0b00000, 1.0, true},                                                // costs more
        {0b00011, 0.0, false},                                               // the best
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoachWarns(values, c.held, c.threshold), c.warns)
            << HoldPatternText(c.held) << " at " << c.threshold;
}

TEST_F(CoachJudgementTest, WhyListsTheFiveBestHoldsAsAdviseDoes) {
    const auto deal = Deal("Qh Qc Kh 5s 8d");
    const CoachHoldValues values = CoachHoldValues::Of(*bet5, deal);
    const std::vector<CoachWhyRow> rows = CoachWhyRows(deal, values, 5);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Line(), "11000  Qh Qc");
    EXPECT_EQ(rows[0].Value(), "7.631822");
    EXPECT_EQ(rows[1].Line(), "11100  Qh Qc Kh");
    // Best first, ties in mask order as advise lists them.
    EXPECT_EQ(rows[2].pattern, "11010");
    EXPECT_EQ(rows[3].pattern, "11001");
    // The kicker's rank makes no difference here, so the three kicker holds tie exactly and come
    // in the order of their masks: 7, 11, 19.
    EXPECT_EQ(rows[3].credits, rows[1].credits);
    EXPECT_EQ(CoachWhyRows(Deal("2s 4d 7h 9c 3s"),
                           CoachHoldValues::Of(*bet1, Deal("2s 4d 7h 9c 3s")), 1)[0]
                  .held,
              "(draw five)");
}

TEST(CoachWords, CostsKeepTheFiguresThatShowThem) {
    // Two decimals are usual, but 0.004 would then read as 0.00, so smaller costs get as many
    // places as show a figure.
    const std::pair<double, const char*> cases[] = {
        {0.38, "\u22120.38 CREDITS"},
        {1.5, "\u22121.50 CREDITS"},
        {0.004, "\u22120.004 CREDITS"},
        {0.00012, "\u22120.0001 CREDITS"},
    };
    for (const auto& [cost, text] : cases) EXPECT_EQ(CoachCostText(cost), text) << cost;
    // The pattern reads from the lowest bit: bits 0 and 3 give a 1 in the first and fourth places.
    // HoldMaskOf goes the other way.
    EXPECT_EQ(HoldPatternText(0b01001), "10010");
    EXPECT_EQ(HoldMaskOf({1, 0, 0, 1, 0}), 0b01001);
}

TEST(CoachOptionsStore, StoredChoicesReadBackAndBadOnesReadAsOff) {
    Preferences::OpenInMemory();
    EXPECT_EQ(CoachOptions::Load().mode, CoachMode::Off);  // a new player
    CoachOptions o;
    o.mode = CoachMode::WarnBeforeTheDraw;
    o.threshold = 2;
    o.Save();
    EXPECT_EQ(PrefKeys::CoachMode.Get(), 2);
    EXPECT_EQ(PrefKeys::CoachWarnThreshold.Get(), 2);
    // The threshold is stored as the number of a choice, not as credits: choice 2 means 1.0
    // credit.
    EXPECT_EQ(CoachOptions::Load().ThresholdCredits(), 1.0);
    // Neither 7 nor -1 is a valid choice, so loading falls back to Off and to the first threshold.
    PrefKeys::CoachMode.Set(7);
    PrefKeys::CoachWarnThreshold.Set(-1);
    EXPECT_EQ(CoachOptions::Load().mode, CoachMode::Off);
    EXPECT_EQ(CoachOptions::Load().threshold, 0);
    Preferences::Close();
}

}  // namespace
}  // namespace vp
