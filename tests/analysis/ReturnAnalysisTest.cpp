/*
 * Checks the exact return analysis against independent ways of reaching the same figures: known
 * published values, the hold advisor asked deal by deal, a table with a redundant row, and
 * simulated play. AnalyzeReturn covers the full cycle of deals and AnalyzeDeals only the classes
 * handed to it; both give counts per paytable row on a common integer scale. ScaledPay turns those
 * counts into one total, so most comparisons are exact integer equalities, and only the simulation
 * needs a statistical tolerance. The last tests cover when ExactHoldChooser reuses its tables and
 * a walk through every single deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "analysis/BruteForce.h"
#include "analysis/DealClasses.h"
#include "analysis/ExactHoldChooser.h"
#include "analysis/PaytableFile.h"
#include "analysis/ReturnAnalysis.h"

namespace vp {
namespace {

// The prefix keeps GCC and Clang from warning about this non-standard type in pedantic builds.
__extension__ typedef __int128 Int128;

std::unique_ptr<Paytable> FromFile(const std::string& name) {
    PaytableLoad load = LoadPaytableFile(std::string(VPOKER_TEST_DATA) + "/paytables/" + name);
    // Throwing makes the calling test fail with the loader's own message, so callers can use the
    // result without checking it for null.
    if (!load.paytable) throw std::runtime_error(load.error);
    return std::move(load.paytable);
}

std::unique_ptr<Paytable> FromJson(const std::string& text) {
    PaytableLoad load = ParsePaytableJson(text);
    if (!load.paytable) throw std::runtime_error(load.error);
    return std::move(load.paytable);
}

std::string Percent(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10f", r * 100);
    return buf;
}

// Total pay on the analysis's count scale, exactly.
Int128 ScaledPay(const ReturnAnalysis& a) {
    Int128 sum = 0;
    // The cast comes before the multiplication, so the product as well as the sum is formed in 128
    // bits.
    for (const ReturnAnalysis::Row& r : a.rows) sum += static_cast<Int128>(r.scaledCount) * r.pay;
    return sum;
}

TEST(ReturnAnalysis, PublishedReturnsToEveryPrintedDigit) {
    const auto job = FromFile("jacks-or-better-9-6.json");
    const ReturnAnalysis a = AnalyzeReturn(*job, 5);
    // Comparing printed text pins all ten decimals of the percentage.
    EXPECT_EQ(Percent(a.returnValue), "99.5439043695");
    EXPECT_NEAR(a.sdPerCredit, 4.4175, 5e-5);
    // The published table's row counts over the weighted full cycle.
    const std::int64_t counts[] = {493512264,     2178883296,    47093167764,
                                   229475482596,  219554786160,  223837565784,
                                   1484003070324, 2576946164148, 4277372890968};
    ASSERT_EQ(a.rows.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(a.rows[i].scaledCount, counts[i]) << i;
    EXPECT_EQ(a.countScale, 1);
    EXPECT_EQ(a.scaledTotal, 19933230517200);

    const auto dw = FromFile("deuces-wild-full-pay.json");
    const ReturnAnalysis d = AnalyzeReturn(*dw, 5, 2);
    EXPECT_EQ(Percent(d.returnValue), "100.7619612039");
    EXPECT_EQ(d.scaledTotal, 19933230517200);
    // The built-in table is the same one.
    EXPECT_EQ(Percent(AnalyzeReturn(*test::Variant("DEUCES WILD"), 5, 2).returnValue),
              "100.7619612039");
}

// Deals that differ only in the names of the suits share a class, and deals says how many there
// are: the four dealt royals make one class of 4. The sums must therefore be all five-card
// choices, 2598960 from 52 cards and 2869685 from 53.
TEST(ReturnAnalysis, DealClassesCoverEveryDealOnce) {
    const std::vector<DealClass> standard =
        EnumerateDealClasses(DeckModel::For(DeckKind::StandardDeck));
    EXPECT_EQ(standard.size(), 134459u);
    std::int64_t deals = 0;
    for (const DealClass& c : standard) deals += c.deals;
    EXPECT_EQ(deals, 2598960);
    const std::vector<DealClass> joker = EnumerateDealClasses(DeckModel::For(DeckKind::JokerDeck));
    deals = 0;
    for (const DealClass& c : joker) deals += c.deals;
    EXPECT_EQ(deals, 2869685);
}

// Each deal counted once per order, with the pay the advisor finds best for that order: the
// cycle's counts of single deals against the advisor, on deals rich in royal cards.
TEST(ReturnAnalysis, SingleDealsAgreeWithTheAdvisorInEveryOrder) {
    for (const char* name : {"JOKER POKER", "ACES AND EIGHTS", "DEUCES AND JOKER POKER"}) {
        const auto& v = test::SharedAdvisor(name);
        const HoldAdvisor& advisor = *v.advisor;
        const bool ordered = advisor.Tables().PositionDependent();
        std::vector<DealClass> chosen;
        for (const DealClass& c : EnumerateDealClasses(advisor.Deck())) {
            // Counts only indices 8 to 12, the ten to the ace of the first suit.
            int royalCards = 0;
            for (int card : c.cards) royalCards += card < 13 && card % 13 >= 8 ? 1 : 0;
            if (royalCards >= 3 || chosen.size() % 997 == 0) chosen.push_back(c);
            if (chosen.size() >= 150) break;
        }
        for (DealClass c : chosen) {
            // The loop variable is a copy, so the class can be cut down to a single deal to match
            // the one set of cards summed below.
            c.deals = 1;
            const ReturnAnalysis a = AnalyzeDeals(advisor, *v.paytable, std::span(&c, 1));
            Int128 expected = 0;
            std::array<int, 5> order = c.cards;
            // next_permutation visits only the orders after the current one, so the cards must
            // start sorted for all 120 to be seen. When position does not matter, the loop
            // condition ends it after one pass.
            std::sort(order.begin(), order.end());
            do {
                const auto scaled = advisor.ScaledHoldValues(order);
                expected += *std::max_element(scaled.begin(), scaled.end());
            } while (ordered && std::next_permutation(order.begin(), order.end()));
            EXPECT_EQ(ScaledPay(a), expected)
                << name << " deal " << c.cards[0] << " " << c.cards[1] << " " << c.cards[2] << " "
                << c.cards[3] << " " << c.cards[4];
        }
    }
}

// With the sequential royal paying what the plain royal pays, order changes no decision, so the
// return is that of the table without the row, and the final royals are in sequence exactly
// once in 120.
TEST(ReturnAnalysis, SequentialRoyalAtPlainPayIsOneRoyalIn120) {
    // The text closes the list and the object itself, so the headers below only open them. The
    // extra row goes in front, which moves each shared row down by one index.
    const std::string rows = R"(
        {"combination": "CCNaturalRoyalFlush", "pays": [250, 500, 750, 1000, 4000]},
        {"combination": "CC5OfAKind", "pays": [200, 0, 0, 0, 0]},
        {"combination": "CCRoyalFlushWithJoker", "pays": [100, 0, 0, 0, 0]},
        {"combination": "CCStraightFlush", "pays": [50, 0, 0, 0, 0]},
        {"combination": "CC4OfAKind", "pays": [17, 0, 0, 0, 0]},
        {"combination": "CCFullHouse", "pays": [7, 0, 0, 0, 0]},
        {"combination": "CCFlush", "pays": [5, 0, 0, 0, 0]},
        {"combination": "CCStraight", "pays": [3, 0, 0, 0, 0]},
        {"combination": "CC3OfAKind", "pays": [2, 0, 0, 0, 0]},
        {"combination": "CCTwoPair", "pays": [1, 0, 0, 0, 0]},
        {"combination": "CCKingsOrBetter", "pays": [1, 0, 0, 0, 0]}]})";
    const auto plain = FromJson(R"({"name": "plain", "deck": "JokerDeck", "rows": [)" + rows);
    const auto withSeq = FromJson(
        R"({"name": "seq", "deck": "JokerDeck", "rows": [
        {"combination": "CCSequentialRoyalFlush", "pays": [250, 500, 750, 1000, 4000]},)" +
        rows);
    const ReturnAnalysis p = AnalyzeReturn(*plain, 5, 2);
    const ReturnAnalysis s = AnalyzeReturn(*withSeq, 5, 2);
    ASSERT_EQ(s.countScale, 14400);
    // 2869685 is the number of deals from 53 cards, and 8561520 is 5 x 1712304, a multiple of the
    // number of possible draws for each count of cards replaced from the other 48. The LL suffix
    // is needed because the product is about 2.5e13.
    EXPECT_EQ(p.scaledTotal, 2869685LL * 8561520);
    EXPECT_EQ(s.scaledTotal, p.scaledTotal * s.countScale);
    EXPECT_EQ(ScaledPay(s), ScaledPay(p) * s.countScale);
    const std::int64_t royals = s.rows[0].scaledCount + s.rows[1].scaledCount;
    EXPECT_EQ(royals, p.rows[0].scaledCount * s.countScale);
    EXPECT_EQ(s.rows[0].scaledCount * 120, royals);
    // Rows 0 and 1 are the two royals checked above, so row 2 here, CC5OfAKind, pairs with row 1
    // of the plain table.
    for (std::size_t i = 2; i < s.rows.size(); ++i) {
        EXPECT_EQ(s.rows[i].scaledCount, p.rows[i - 1].scaledCount * s.countScale) << i;
    }
}

// Rounds played the way the game plays them: a shuffled deck, the advisor's hold, replacements
// into the empty places left to right, the final hand judged by the detector.
TEST(ReturnAnalysis, ExactPlayLandsOnTheAnalyzedReturn) {
    for (const char* name : {"JACKS OR BETTER", "DEUCES WILD", "JOKER POKER"}) {
        const auto& v = test::SharedAdvisor(name);
        const Paytable& paytable = *v.paytable;
        const ReturnAnalysis a = AnalyzeReturn(*v.advisor, paytable, 2);
        HandDetector detector;
        detector.SetPaytable(&paytable);
        ExactHoldChooser chooser(2);
        // The fixed seed repeats the same hands on each run, so a failure can be reproduced.
        std::mt19937_64 rng(99);
        std::vector<Card> deck = paytable.deck->cards;
        constexpr int kHands = 200000;
        std::int64_t paid = 0;
        for (int h = 0; h < kHands; ++h) {
            std::shuffle(deck.begin(), deck.end(), rng);
            std::array<Card, 5> hand{deck[0], deck[1], deck[2], deck[3], deck[4]};
            const std::array<bool, 5> held = chooser.ChooseHolds(hand, paytable, 5);
            // The first five cards are the deal, so replacements start at deck[5]. Holding places
            // 0 and 3 puts deck[5], deck[6] and deck[7] into places 1, 2 and 4.
            std::size_t next = 5;
            for (std::size_t p = 0; p < 5; ++p) {
                if (!held[p]) hand[p] = deck[next++];
            }
            paid += detector.GetCoinValueForHand(test::Codes(hand), 5);
        }
        const double mean = static_cast<double>(paid) / kHands / 5;
        // The mean of 200000 hands spreads by the deviation over about 447. A deviation of 4.4175
        // would give 0.0099, so the test would allow a gap of about 0.04.
        const double standardError = a.sdPerCredit / std::sqrt(static_cast<double>(kHands));
        EXPECT_LT(std::abs(mean - a.returnValue), 4 * standardError)
            << name << ": played " << mean << ", analyzed " << a.returnValue;
    }
}

TEST(ExactHoldChooser, KeepsTablesForTheSameTableAndRebuildsForAnother) {
    const auto a = test::Variant("JACKS OR BETTER");
    const auto b = test::Variant("JACKS OR BETTER");
    const auto other = FromFile("jacks-or-better-9-6.json");
    EXPECT_EQ(PaytableFingerprint(*a), PaytableFingerprint(*b));
    EXPECT_NE(PaytableFingerprint(*a), PaytableFingerprint(*other));
    ExactHoldChooser chooser(2);
    const HoldAdvisor* first = &chooser.AdvisorFor(*a, 5);
    // Equal addresses prove reuse: a and b are separate objects with the same contents, and even a
    // bet of 1 shares the tables built for 5.
    EXPECT_EQ(&chooser.AdvisorFor(*b, 5), first);
    EXPECT_EQ(&chooser.AdvisorFor(*a, 1).Tables(), &first->Tables());
    const auto hand = test::Hand(*a, "Ts Js Qs Ks 9s");
    EXPECT_EQ(chooser.ChooseHolds(hand, *a, 5),
              (std::array<bool, 5>{true, true, true, true, true}));
    // With the nine in another suit this is only a dealt straight, and the best play breaks it to
    // draw to the royal.
    EXPECT_EQ(chooser.ChooseHolds(test::Hand(*a, "9h Js Qs Ks Ts"), *a, 5),
              (std::array<bool, 5>{false, true, true, true, true}));
    EXPECT_NE(&chooser.AdvisorFor(*other, 5).Tables(), &first->Tables());
    EXPECT_THROW(chooser.ChooseHolds(hand, *a, 0), std::invalid_argument);
}

// Every deal through the advisor, one by one, against the symmetry classes of the cycle.
TEST(ReturnAnalysisExhaustive, EveryDealThroughTheAdvisorGivesTheCycleTotal) {
    for (const char* name : {"JACKS OR BETTER", "DEUCES WILD", "JOKER POKER (ACES OR BETTER)"}) {
        const auto& v = test::SharedAdvisor(name);
        const HoldAdvisor& advisor = *v.advisor;
        const int n = advisor.Deck().size;
        Int128 total = 0;
        std::int64_t deals = 0;
        std::array<int, 5> c{};
        // Each index starts above the one before, so every set of five cards comes up once, in
        // ascending order only. The totals can agree without a factor only where the order of the
        // cards does not affect the pay.
        for (c[0] = 0; c[0] < n; ++c[0])
            for (c[1] = c[0] + 1; c[1] < n; ++c[1])
                for (c[2] = c[1] + 1; c[2] < n; ++c[2])
                    for (c[3] = c[2] + 1; c[3] < n; ++c[3])
                        for (c[4] = c[3] + 1; c[4] < n; ++c[4]) {
                            const auto scaled = advisor.ScaledHoldValues(c);
                            total += *std::max_element(scaled.begin(), scaled.end());
                            ++deals;
                        }
        const ReturnAnalysis a = AnalyzeReturn(advisor, *v.paytable, 2);
        EXPECT_EQ(deals, a.deals);
        EXPECT_EQ(total, ScaledPay(a)) << name;
    }
}

}  // namespace
}  // namespace vp
