#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>

#include "analysis/Combinatorics.h"
#include "analysis/Parallel.h"
#include "analysis/PaytableFile.h"
#include "analysis/ReturnAnalysis.h"
#include "analysis/strategy/ChartEvaluation.h"
#include "analysis/strategy/ChartFile.h"
#include "analysis/strategy/ChartPlayer.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

std::vector<ChartLine> Lines(const HoldVocabulary& words,
                             std::initializer_list<const char*> texts) {
    std::vector<ChartLine> lines;
    for (const char* t : texts) {
        ChartLine line;
        std::string error;
        EXPECT_TRUE(ParseLine(t, words, line, error)) << t << ": " << error;
        lines.push_back(line);
    }
    return lines;
}

std::array<Card, 5> CardsOf(const DeckModel& deck, const std::array<int, 5>& indices) {
    std::array<Card, 5> cards{};
    for (std::size_t i = 0; i < 5; ++i) cards[i] = deck.card[static_cast<std::size_t>(indices[i])];
    return cards;
}

// The royal in sequence: every dealt order of a class played as dealt, a person reading the
// chart off the cards in front of them, against the class's values in the chart problem (each
// split of the orders by the royals in place a deal of its own). Classes with three royal cards
// or more of a suit, where the chart can see the order, and others at random.
TEST(ChartEvaluation, EveryDealtOrderOfTheSequentialRoyalAgreesWithTheClasses) {
    const auto jp = test::Variant("JOKER POKER");
    const HoldAdvisor advisor(*jp, 5, 2);
    const ChartProblem problem(advisor, *jp, 2);
    const std::vector<ChartLine> lines =
        Lines(problem.Vocabulary(),
              {"stand pat on SEQUENTIAL ROYAL FLUSH or NATURAL ROYAL FLUSH or 5 OF A KIND",
               "no joker: 4 to a royal, in sequence", "joker or not: 4 to a royal",
               "no joker: 3 to a royal, in sequence", "joker or not: three of a kind",
               "joker or not: 3 to a royal", "no joker: pair, K or A", "joker or not: pair",
               "single card, A or K", "discard everything"});
    const std::vector<LeafPlace> places = PlaceLeaves(problem, lines);
    EXPECT_NEAR(problem.OptimalReturn(), AnalyzeReturn(advisor, *jp).returnValue, 1e-13);

    // The problem's total per class (its splits are consecutive deals with the class's cards).
    std::map<std::array<int, 5>, ChartInt128> byClass;
    std::map<std::array<int, 5>, std::int64_t> dealsOf;
    for (int d = 0; d < problem.Deals(); ++d) {
        const auto& e = problem.AllEntries()[PlayedEntry(problem, places, d)];
        byClass[problem.Cards(d)] += static_cast<ChartInt128>(problem.Weight(d)) * e.value;
    }
    for (const DealClass& dc : advisor.Tables().DealClasses()) dealsOf[dc.cards] = dc.deals;
    std::vector<std::array<int, 5>> chosen;
    std::mt19937_64 rng(5);
    for (const auto& [cards, total] : byClass) {
        int royal[4] = {};
        for (int c : cards) {
            if (c < 52 && c % 13 >= 8) ++royal[c / 13];
        }
        const bool rich = *std::max_element(royal, royal + 4) >= 3;
        if (rich ? rng() % 8 == 0 : rng() % 2000 == 0) chosen.push_back(cards);
    }
    ASSERT_GT(chosen.size(), 100u);
    ChartPlayer player(*jp, lines);
    for (const auto& cards : chosen) {
        std::array<int, 5> order = cards;
        ChartInt128 played = 0;
        do {  // the 120 dealt orders
            const auto v = advisor.ScaledHoldValues(order);
            played +=
                v[static_cast<std::size_t>(player.Choose(CardsOf(advisor.Deck(), order)).hold)];
        } while (std::next_permutation(order.begin(), order.end()));
        EXPECT_TRUE(byClass[cards] == 120 * dealsOf[cards] * played)
            << HandToText(CardsOf(advisor.Deck(), cards));
    }
}

// Every one of the 2,598,960 deals played by a chart as dealt, valued by the advisor, sums to
// the exact evaluation over the classes: the chart's choice does not depend on the suits'
// names, and the classes weigh what they stand for.
TEST(ChartEvaluationExhaustive, EveryDealPlayedOutSumsToTheEvaluation) {
    PaytableLoad load = ParsePaytableJson(R"({"name": "9/6", "deck": "StandardDeck", "rows": [
        {"combination": "CCRoyalFlush", "pays": [250, 500, 750, 1000, 4000]},
        {"combination": "CCStraightFlush", "pays": [50, 0, 0, 0, 0]},
        {"combination": "CC4OfAKind", "pays": [25, 0, 0, 0, 0]},
        {"combination": "CCFullHouse", "pays": [9, 0, 0, 0, 0]},
        {"combination": "CCFlush", "pays": [6, 0, 0, 0, 0]},
        {"combination": "CCStraight", "pays": [4, 0, 0, 0, 0]},
        {"combination": "CC3OfAKind", "pays": [3, 0, 0, 0, 0]},
        {"combination": "CCTwoPair", "pays": [2, 0, 0, 0, 0]},
        {"combination": "CCJacksOrBetter", "pays": [1, 0, 0, 0, 0]}]})");
    ASSERT_TRUE(load.paytable) << load.error;
    const Paytable& p = *load.paytable;
    const HoldAdvisor advisor(p, 5, 4);
    const ChartProblem problem(advisor, p, 4);
    StrategyChart chart;
    std::string error;
    ASSERT_TRUE(ReadChartFile(std::string(VPOKER_TEST_DATA) + "/charts/jacks-or-better-simple.json",
                              chart, error))
        << error;
    std::vector<ChartLine> lines;
    ASSERT_TRUE(ParseChartLines(chart.lines, problem.Vocabulary(), lines, error)) << error;
    lines.insert(lines.begin() + 11, Lines(problem.Vocabulary(), {"4 to a straight, 3 high"})[0]);
    const ChartEvaluation ev = EvaluateChart(problem, lines, 0);

    std::mutex lock;
    ChartInt128 total = 0;
    std::int64_t deals = 0;
    ParallelFor(Choose(52, 5), 4, [&](std::int64_t begin, std::int64_t end, int) {
        ChartPlayer player(p, lines);
        std::array<int, 5> c{};
        ColexUnrank(begin, 5, c.data());
        ChartInt128 sum = 0;
        for (std::int64_t r = begin; r < end; ++r) {
            const auto v = advisor.ScaledHoldValues(c);
            sum += v[static_cast<std::size_t>(player.Choose(CardsOf(advisor.Deck(), c)).hold)];
            ColexNext(c.data(), 5);
        }
        std::lock_guard<std::mutex> g(lock);
        total += sum;
        deals += end - begin;
    });
    EXPECT_EQ(deals, 2598960);
    EXPECT_TRUE(total == ev.total)
        << static_cast<double>(total) << " against " << static_cast<double>(ev.total);
}

}  // namespace
}  // namespace vp
