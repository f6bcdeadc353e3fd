/*
 * Scores a chart by playing it on each deal class of a problem. Hold types are placed on the
 * chart's lines once, so choosing a deal's hold is then only a comparison of places among its
 * entries. Weighted values and losses add up as 128-bit integers and become doubles at the end.
 * Places hold good only for the problem and lines they were made from.
 */
#include "analysis/strategy/ChartEvaluation.h"

#include <algorithm>

namespace vp {

std::vector<LeafPlace> PlaceLeaves(const ChartProblem& problem, std::span<const ChartLine> lines) {
    // A hold no line fits is never played, but for the draw of five, which then plays the deal.
    const auto fallback = static_cast<std::uint32_t>(lines.size());
    // One past the fallback, so these holds rank behind the draw of five: with 12 lines an
    // unplaced draw of five stands at 12 and the others at 13.
    std::vector<LeafPlace> places(problem.Leaves().size(), LeafPlace{fallback + 1, 0});
    for (std::size_t leaf = 0; leaf < places.size(); ++leaf) {
        const HoldType& t = problem.Leaves()[leaf];
        if (t.category == HoldCategory::DrawFive) places[leaf].line = fallback;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].Fits(t)) {
                places[leaf] = {static_cast<std::uint32_t>(i), lines[i].Preference(t)};
                break;
            }
        }
    }
    return places;
}

std::uint32_t PlayedEntry(const ChartProblem& problem, const std::vector<LeafPlace>& places,
                          int d) {
    const std::span<const ChartProblem::Entry> entries = problem.Entries(d);
    std::uint32_t played = 0;
    for (std::uint32_t i = 1; i < entries.size(); ++i) {
        // Strictly less, so the earlier entry stays when line and preference both tie. The search
        // starts from entry 0, so a deal needs at least one entry.
        if (places[entries[i].leaf] < places[entries[played].leaf]) played = i;
    }
    return problem.EntryIndex(d) + played;
}

ChartEvaluation EvaluateChart(const ChartProblem& problem, std::span<const ChartLine> lines,
                              int worstCount) {
    const std::vector<LeafPlace> places = PlaceLeaves(problem, lines);
    const auto& all = problem.AllEntries();
    ChartEvaluation ev;
    // The extra slot is the fallback's. A place beyond it has no slot, so each deal needs an entry
    // that fits a line or is the draw of five.
    std::vector<ChartInt128> lineWeight(lines.size() + 1, 0);
    std::vector<ChartInt128> lineLoss(lines.size() + 1, 0);
    std::vector<ChartMistake> mistakes;
    for (int d = 0; d < problem.Deals(); ++d) {
        const std::uint32_t e = PlayedEntry(problem, places, d);
        const ChartProblem::Entry& entry = all[e];
        const std::uint32_t line = places[entry.leaf].line;
        const std::int64_t w = problem.Weight(d);
        const std::int64_t loss = problem.Best(d) - entry.value;
        ev.total += static_cast<ChartInt128>(w) * entry.value;
        lineWeight[line] += w;
        lineLoss[line] += static_cast<ChartInt128>(w) * loss;
        if (loss > 0 && worstCount > 0) {
            ChartMistake m;
            m.deal = d;
            m.line = static_cast<int>(line);
            m.hold = entry.hold;
            std::int64_t top = entry.value;
            for (const ChartProblem::Entry& x : problem.Entries(d)) {
                if (x.value > top) {
                    top = x.value;
                    m.bestHold = x.hold;
                }
            }
            // When no listed entry beats the played one, the played hold is given as the best too.
            if (top == entry.value) m.bestHold = entry.hold;
            m.lossCredits = static_cast<double>(loss) / static_cast<double>(problem.Scale());
            m.deals = w;
            mistakes.push_back(m);
        }
    }
    ev.returnValue = problem.ReturnOf(ev.total);
    ev.optimal = problem.OptimalReturn();
    // Subtracting the exact totals first keeps a tiny cost that the difference of two rounded
    // returns could lose.
    ev.cost = problem.ReturnOf(problem.OptimalTotal() - ev.total);
    const long double deals = static_cast<long double>(problem.TotalWeight());
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        ChartLineFigures f;
        f.frequency = static_cast<double>(static_cast<long double>(lineWeight[i]) / deals);
        f.cost = problem.ReturnOf(lineLoss[i]);
        if (i < lines.size()) {
            ev.lines.push_back(f);
        } else {
            ev.fallback = f;
        }
    }
    std::sort(mistakes.begin(), mistakes.end(), [](const ChartMistake& a, const ChartMistake& b) {
        // Deal indices are unique, so equal losses still sort in one fixed order.
        return a.lossCredits != b.lossCredits ? a.lossCredits > b.lossCredits : a.deal < b.deal;
    });
    if (static_cast<int>(mistakes.size()) > worstCount)
        mistakes.resize(static_cast<std::size_t>(worstCount));
    ev.worst = std::move(mistakes);
    return ev;
}

}  // namespace vp
