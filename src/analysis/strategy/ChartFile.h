#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/strategy/ChartEvaluation.h"
#include "analysis/strategy/ChartLine.h"
#include "cards/Paytable.h"

namespace vp {

// A chart with what its evaluation found, as `vpoker strategy --json` prints it and the cache
// keeps it:
//
//     {"name", "deck", "bet", "maxLines",
//      "lines": [{"text", "frequency", "cost"}], "fallback": {"frequency", "cost"},
//      "return", "optimal", "cost",
//      "worst": [{"cards", "line", "hold", "best", "lossCredits", "deals"}],
//      "paytable": {"name", "deck", "rows": [{"combination", "pays"}]}, "seconds"}
//
// Frequencies are shares of all deals; costs, the return and the optimal return shares of the
// amount bet. A chart to evaluate may be that, edited, or just {"lines": ["text", ...]}.
struct StrategyChart {
    struct Mistake {
        std::string cards;  // the deal, in the order the hold patterns read
        int line = 0;       // 1-based; lines + 1 for the draw of five of no line
        std::string hold;   // "11000"
        std::string best;
        double lossCredits = 0;
        std::int64_t deals = 0;
    };
    std::string name;
    std::string deck;
    int bet = 5;
    int maxLines = 40;
    std::vector<std::string> lines;
    std::vector<ChartLineFigures> figures;  // per line; empty when not known
    ChartLineFigures fallback;
    double returnValue = 0;
    double optimal = 0;
    double cost = 0;
    std::vector<Mistake> worst;
    std::string paytableJson;  // the paytable as a paytable file, "" when not known
    double seconds = 0;
};

// The chart's figures from an evaluation on the problem it was derived from.
StrategyChart DescribeChart(const Paytable& paytable, const ChartProblem& problem,
                            const std::vector<ChartLine>& lines, const ChartEvaluation& ev,
                            int maxLines);

std::string ChartToJson(const StrategyChart& chart, std::uint64_t key = 0);
// False with a message naming the field when the text is not a chart. `key` gets the cache key
// the file was written with (0 when it has none).
bool ChartFromJson(std::string_view text, StrategyChart& chart, std::uint64_t& key,
                   std::string& error);
bool ReadChartFile(const std::string& path, StrategyChart& chart, std::string& error);

// The lines of a chart's texts; false with the line's number and the problem.
bool ParseChartLines(const std::vector<std::string>& texts, const HoldVocabulary& vocabulary,
                     std::vector<ChartLine>& lines, std::string& error);

// A paytable as a paytable file (ParsePaytableJson reads it back).
std::string PaytableToJson(const Paytable& paytable);

// Charts are cached in the data directory, a file per paytable, bet and length, named by a
// digest of them: DIR/charts/<16 hex digits>.json.
std::uint64_t ChartKey(const Paytable& paytable, int bet, int maxLines);
std::filesystem::path ChartCacheFile(const std::filesystem::path& dataDir, std::uint64_t key);

struct ObtainedChart {
    StrategyChart chart;
    std::vector<ChartLine> lines;
    bool cached = false;
    bool stopped = false;  // asked to stop before it was worked out: no chart, nothing cached
};
// The chart of a paytable: the cached one when the data directory holds a sound one, else
// derived (on `threads` threads, 0 for two) and written there. A cache file that cannot be read
// as the chart it should be is worked out again; that, and a file that cannot be written, are
// told to `note` (the caller logs it). An empty dataDir caches nothing. A stop asked for through
// `stop` ends the work within a few milliseconds (the exact engine's tables, built first, take
// a fraction of a second that cannot be cut short).
ObtainedChart ObtainChart(const Paytable& paytable, int bet, int maxLines,
                          const std::filesystem::path& dataDir, int threads,
                          const std::function<void(const std::string&)>& note,
                          std::stop_token stop = {});

}  // namespace vp
