#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/strategy/ChartLine.h"
#include "analysis/strategy/ChartProblem.h"

namespace vp {

// Where each hold type stands in a chart: the first line it fits (the lines' count when none
// does, the draw of five then playing the deal) and its preference on that line.
struct LeafPlace {
    std::uint32_t line = 0;
    std::uint64_t preference = 0;
    bool operator<(const LeafPlace& o) const {
        return line != o.line ? line < o.line : preference < o.preference;
    }
};
std::vector<LeafPlace> PlaceLeaves(const ChartProblem& problem, std::span<const ChartLine> lines);

// The entry (index into problem.AllEntries()) a chart plays deal class d with.
std::uint32_t PlayedEntry(const ChartProblem& problem, const std::vector<LeafPlace>& places, int d);

// What a line does over the full cycle: the share of deals it plays and the value it loses on
// them against optimal play, as a share of the amount bet.
struct ChartLineFigures {
    double frequency = 0;
    double cost = 0;
};

// A deal class the chart plays worse than optimally.
struct ChartMistake {
    int deal = 0;  // class index
    int line = 0;  // the line that played it (lines.size() for the draw of five)
    int hold = 0;  // the chart's hold and the best one, masks over the class's cards
    int bestHold = 0;
    double lossCredits = 0;  // expected credits lost each time it is dealt
    std::int64_t deals = 0;  // deals it stands for
};

// The exact return of playing a chart over the full cycle.
struct ChartEvaluation {
    double returnValue = 0;  // expected pay per credit bet when playing the chart
    double optimal = 0;      // the same under optimal play
    double cost = 0;         // optimal - returnValue
    ChartInt128 total = 0;   // sum over the classes of weight x value of the chart's hold
    std::vector<ChartLineFigures> lines;
    ChartLineFigures fallback;        // deals that fit no line, played by drawing five
    std::vector<ChartMistake> worst;  // the largest losses per deal first
};

ChartEvaluation EvaluateChart(const ChartProblem& problem, std::span<const ChartLine> lines,
                              int worstCount = 10);

}  // namespace vp
