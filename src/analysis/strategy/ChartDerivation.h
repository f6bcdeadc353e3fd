#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/strategy/ChartLine.h"
#include "analysis/strategy/ChartProblem.h"

namespace vp {

struct DerivationOptions {
    int maxLines = 40;
    // A refinement that saves less than this share of the amount bet is not worth a line.
    double minGain = 1e-8;
    // Two searches are made; with 2 threads or more they run side by side.
    int threads = 1;
    // Called with a line of progress now and then (may be empty).
    std::function<void(const std::string&)> progress;
    // Once a stop is asked for, the derivation returns within a few milliseconds with no chart.
    std::stop_token stop;
    // The scans keep each deal's terms and read again only the deals that changed since; for
    // checks, false works every scan out in full (the chart is the same, only slower).
    bool keepTerms = true;
};

// A chart for the problem: an ordered list of lines, the last "discard everything", found as
// follows. One line per base that is ever the best hold, in order of the value of the deals
// it is best for; then local search (each line moved to where it costs least, the cost of a
// move counted over the deals that hold its type); then refinement while it pays and the
// chart is short enough: a line's holds of one value of a feature ("KQJ" of "3 to a royal",
// "no flush penalty" of "single card") become a line of their own, placed where they cost
// least, followed by local search again; lines that play nothing go, neighbouring lines that
// differ in one list of values merge. The search runs twice, once letting a line drop the holds
// of one value with no line taking them and once not, and the cheaper chart is kept; a chart
// that still costs 0.02 % of the bet or more is searched for again with wider moves (a set of
// values may go after the line it comes from, two lines of one kind apart may join, and at the
// limit a line in play may be split by two features at once). A deck with a lone wild card
// starts from the wider moves, its lines coming in twins with the joker and without; with the
// wider moves the search that lets values go is kept once it meets the goal. The problem's
// entries should be those of the bases ever best (ChartProblem::KeepBases), or the search
// wastes time on holds no chart plays.
// Empty when stopped (options.stop).
std::vector<ChartLine> DeriveChart(const ChartProblem& problem, const DerivationOptions& options);

// Local search alone, from a given order (lines other than the last may move; none is added).
std::vector<ChartLine> ReorderChart(const ChartProblem& problem, std::vector<ChartLine> lines);

}  // namespace vp
