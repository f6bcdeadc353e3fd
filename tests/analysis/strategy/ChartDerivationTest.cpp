#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stop_token>

#include "analysis/PaytableFile.h"
#include "analysis/strategy/ChartDerivation.h"
#include "analysis/strategy/ChartEvaluation.h"
#include "analysis/strategy/ChartFile.h"
#include "support/ServiceHelpers.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

std::unique_ptr<Paytable> NineSix() {
    PaytableLoad load =
        LoadPaytableFile(std::string(VPOKER_TEST_DATA) + "/paytables/jacks-or-better-9-6.json");
    if (!load.paytable) throw std::runtime_error(load.error);
    return std::move(load.paytable);
}

ChartLine Line(const ChartProblem& p, const char* text) {
    ChartLine line;
    std::string error;
    EXPECT_TRUE(ParseLine(text, p.Vocabulary(), line, error)) << error;
    return line;
}

// Five kinds of hold on one deal class in 40: few enough that every order of them can be tried.
// Local search from the worst order finds the best one, and the derivation, free to refine
// within six lines, does no worse.
TEST(ChartDerivation, FindsTheBestOrderOfARestrictedProblem) {
    const auto paytable = NineSix();
    ChartProblem problem(*paytable, 5, 2);
    const char* texts[] = {"pair", "2 to a royal", "single card", "4 to a flush", "3 to a royal"};
    std::vector<ChartLine> kinds;
    std::vector<std::uint32_t> bases;
    for (const char* t : texts) {
        kinds.push_back(Line(problem, t));
        bases.push_back(kinds.back().BaseKey());
    }
    problem.KeepBases(
        [&](std::uint32_t b) { return std::find(bases.begin(), bases.end(), b) != bases.end(); });
    problem.KeepDeals([](int d) { return d % 40 == 0; });
    const ChartLine drawFive = Line(problem, "discard everything");

    std::vector<int> order = {0, 1, 2, 3, 4};
    ChartInt128 best = 0;
    double bestCost = 1;
    std::vector<int> worstOrder = order;
    double worstCost = 0;
    do {
        std::vector<ChartLine> lines;
        for (int i : order) lines.push_back(kinds[static_cast<std::size_t>(i)]);
        lines.push_back(drawFive);
        const ChartEvaluation ev = EvaluateChart(problem, lines, 0);
        if (ev.cost < bestCost) {
            bestCost = ev.cost;
            best = ev.total;
        }
        if (ev.cost > worstCost) {
            worstCost = ev.cost;
            worstOrder = order;
        }
    } while (std::next_permutation(order.begin(), order.end()));

    std::vector<ChartLine> start;
    for (int i : worstOrder) start.push_back(kinds[static_cast<std::size_t>(i)]);
    start.push_back(drawFive);
    const std::vector<ChartLine> reordered = ReorderChart(problem, start);
    const ChartEvaluation found = EvaluateChart(problem, reordered, 0);
    EXPECT_TRUE(found.total == best) << found.cost << " against the best " << bestCost;

    DerivationOptions options;
    options.maxLines = 6;
    const std::vector<ChartLine> derived = DeriveChart(problem, options);
    EXPECT_LE(derived.size(), 6u);
    EXPECT_TRUE(EvaluateChart(problem, derived, 0).total >= best);
    EXPECT_EQ(derived.back().category, HoldCategory::DrawFive);
}

// A stop asked for while the searches run (here as soon as the first one has its starting
// chart) ends the derivation with no chart, on one thread and on two; and a chart asked for with
// a stop already asked for is neither worked out nor cached.
TEST(ChartDerivation, AStopEndsTheWorkWithNoChart) {
    const auto paytable = NineSix();
    ChartProblem problem(*paytable, 5, 2);
    problem.KeepDeals([](int d) { return d % 8 == 0; });
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        std::stop_source stop;
        std::mutex lock;
        std::vector<std::string> afterStop;
        DerivationOptions options;
        options.threads = threads;
        options.stop = stop.get_token();
        options.progress = [&](const std::string& line) {
            std::lock_guard<std::mutex> hold(lock);
            if (stop.stop_requested()) afterStop.push_back(line);
            stop.request_stop();
        };
        EXPECT_TRUE(DeriveChart(problem, options).empty());
        // No refinement step was made once the stop was asked for.
        for (const std::string& line : afterStop)
            EXPECT_EQ(line.find("step"), std::string::npos) << line;
    }

    test::TempDir dir;
    std::stop_source stop;
    stop.request_stop();
    const ObtainedChart got = ObtainChart(*paytable, 5, 40, dir.Path(), 1, {}, stop.get_token());
    EXPECT_TRUE(got.stopped);
    EXPECT_TRUE(got.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(ChartCacheFile(dir.Path(), ChartKey(*paytable, 5, 40))));
}

// Nine kinds of JOKER POKER on a twentieth of the deal classes, at most eight lines: too few for
// a line with the joker and one without of each kind, so the search must join such twins
// ("joker or not: 4 to a flush") and drop rows from standing pat. It does at least as well as
// this chart, which does so; without the wider moves the search ends near 9.0 % here.
TEST(ChartDerivation, JoinsJokerTwinsWhenTheLinesAreFew) {
    const auto paytable = VariantCatalogue::Create("JOKER POKER");
    ChartProblem problem(*paytable, 5, 2);
    std::vector<std::uint32_t> bases;
    for (const char* kind :
         {"4 to a royal", "4 to a straight flush", "three of a kind", "stand pat", "pair",
          "3 to a royal", "4 to a flush", "single card", "2 to a royal"}) {
        bases.push_back(Line(problem, kind).BaseKey());
    }
    problem.KeepBases(
        [&](std::uint32_t b) { return std::find(bases.begin(), bases.end(), b) != bases.end(); });
    problem.KeepDeals([](int d) { return d % 20 == 0; });
    std::vector<ChartLine> joined;
    for (const char* text :
         {"stand pat on 5 OF A KIND or ROYAL FLUSH W/ JOKER or STRAIGHT FLUSH or 4 OF A KIND or "
          "FULL HOUSE or FLUSH or TWO PAIR or STRAIGHT",
          "joker or not: three of a kind", "joker or no joker: 3 to a royal",
          "joker or not: 4 to a flush", "no joker: pair", "joker or not: 2 to a royal",
          "single card", "discard everything"}) {
        joined.push_back(Line(problem, text));
    }
    const ChartEvaluation target = EvaluateChart(problem, joined, 0);

    DerivationOptions options;
    options.maxLines = 8;
    const std::vector<ChartLine> derived = DeriveChart(problem, options);
    EXPECT_LE(derived.size(), 8u);
    const ChartEvaluation found = EvaluateChart(problem, derived, 0);
    EXPECT_TRUE(found.total >= target.total) << found.cost << " against " << target.cost;
}

// The scans keep each deal's terms from one refresh to the next and read again only the deals
// whose pick or places changed: the chart must be the one worked out with every scan made in
// full, line for line, here on a fortieth of the deals of a table without wild cards (both
// searches, the second after the first on one thread) and of one with a joker (the wider
// moves, the twins joined at a short limit).
TEST(ChartDerivation, KeptTermsGiveTheChartOfFullScans) {
    struct Case {
        const char* variant;
        int keepEvery;
        int maxLines;
    };
    for (const Case& c : {Case{"DOUBLE BONUS POKER", 40, 12}, Case{"JOKER POKER", 40, 14}}) {
        SCOPED_TRACE(c.variant);
        const auto paytable = VariantCatalogue::Create(c.variant);
        ChartProblem problem(*paytable, 5, 2);
        const std::vector<std::uint32_t> bases = problem.BasesEverBest();
        problem.KeepBases([&](std::uint32_t b) {
            return std::find(bases.begin(), bases.end(), b) != bases.end();
        });
        problem.KeepDeals([&](int d) { return d % c.keepEvery == 0; });
        DerivationOptions options;
        options.maxLines = c.maxLines;
        const std::vector<ChartLine> kept = DeriveChart(problem, options);
        options.keepTerms = false;
        const std::vector<ChartLine> full = DeriveChart(problem, options);
        ASSERT_FALSE(full.empty());
        EXPECT_EQ(kept, full);
    }
}

// The goal for 9/6 jacks or better, within the line limit, and the limit itself.
TEST(ChartDerivationSlow, NineSixJacksChartCostsUnderATenThousandth) {
    const auto paytable = NineSix();
    ChartProblem problem(*paytable, 5, 2);
    const auto bases = problem.BasesEverBest();
    problem.KeepBases(
        [&](std::uint32_t b) { return std::find(bases.begin(), bases.end(), b) != bases.end(); });
    DerivationOptions options;
    options.threads = 2;
    const std::vector<ChartLine> lines = DeriveChart(problem, options);
    const ChartEvaluation ev = EvaluateChart(problem, lines, 0);
    EXPECT_LE(lines.size(), 40u);
    EXPECT_LT(ev.cost, 0.0001);
    // Every line reads back from its text as the same line.
    for (const ChartLine& line : lines) {
        ChartLine again;
        std::string error;
        const std::string text = LineText(line, problem.Vocabulary());
        ASSERT_TRUE(ParseLine(text, problem.Vocabulary(), again, error)) << text << ": " << error;
        EXPECT_EQ(again, line) << text;
    }
    double frequency = ev.fallback.frequency;
    double cost = ev.fallback.cost;
    for (const auto& f : ev.lines) {
        frequency += f.frequency;
        cost += f.cost;
    }
    EXPECT_NEAR(frequency, 1.0, 1e-12);
    EXPECT_NEAR(cost, ev.cost, 1e-12);
    options.maxLines = 12;
    EXPECT_LE(DeriveChart(problem, options).size(), 12u);
}

// The joker tables: their lines come in twins with and without the joker, so 40 lines are
// tight. Each chart fits the limit, costs under the goal of 0.02 % of the bet, and every line
// reads back from its text ("joker or not: ..." of two twins joined among them). One thread,
// which leaves out a search once the other meets the goal, finds the same chart as two.
TEST(ChartDerivationSlow, JokerChartsCostUnderTheGoal) {
    for (const char* name : {"JOKER POKER", "JOKER POKER (ACES OR BETTER)", "DOUBLE JOKER POKER"}) {
        SCOPED_TRACE(name);
        const auto paytable = VariantCatalogue::Create(name);
        ChartProblem problem(*paytable, 5, 2);
        const auto bases = problem.BasesEverBest();
        problem.KeepBases([&](std::uint32_t b) {
            return std::find(bases.begin(), bases.end(), b) != bases.end();
        });
        DerivationOptions options;
        options.threads = 2;
        const std::vector<ChartLine> lines = DeriveChart(problem, options);
        EXPECT_LE(lines.size(), 40u);
        EXPECT_LT(EvaluateChart(problem, lines, 0).cost, 0.0002);
        for (const ChartLine& line : lines) {
            ChartLine again;
            std::string error;
            const std::string text = LineText(line, problem.Vocabulary());
            ASSERT_TRUE(ParseLine(text, problem.Vocabulary(), again, error))
                << text << ": " << error;
            EXPECT_EQ(again, line) << text;
        }
        options.threads = 1;
        EXPECT_EQ(DeriveChart(problem, options), lines);
    }
}

}  // namespace
}  // namespace vp
