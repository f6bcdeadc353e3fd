#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/strategy/ChartFile.h"
#include "analysis/strategy/ChartPlayer.h"
#include "cards/Paytable.h"

namespace vp {

// The strategy chart of the table's paytable at one bet, worked out on a thread of its own (or
// read from the charts cached in the data directory) while the screen goes on drawing frames:
//
//     TableChart chart(paytable, bet, DataDirectory::Get());
//     if (chart.Poll()) { if (ChartPlayer* p = chart.Player()) p->Choose(dealt); }
//
// The worker has a copy of the paytable of its own, so the game's paytable and hand detector
// are never touched from another thread; what it has to say for the log is logged by Poll, on
// the thread that polls.
class TableChart {
  public:
    static constexpr int kMaxLines = 40;

    TableChart(const Paytable& paytable, int bet, std::filesystem::path dataDir,
               int maxLines = kMaxLines);
    // Stops a worker still running and waits for it to end (milliseconds).
    ~TableChart();
    TableChart(const TableChart&) = delete;
    TableChart& operator=(const TableChart&) = delete;

    // The cache key of the paytable, bet and length this chart is for.
    std::uint64_t Key() const { return key_; }
    int Bet() const { return bet_; }
    // True once the worker has ended, well or not; never waits.
    bool Poll();
    // Asks the worker to stop: it ends soon without a chart (Poll then says it is over, with an
    // Error()), unless it had already finished.
    void Stop();
    bool Ready() const { return ready_; }
    // Null until ready, and when the chart could not be had (Error() says why).
    const StrategyChart* Chart() const { return chart_ ? &*chart_ : nullptr; }
    ChartPlayer* Player() { return player_.get(); }
    const std::string& Error() const { return error_; }

  private:
    struct Result {
        std::optional<ObtainedChart> obtained;
        std::vector<std::string> notes;
        std::string error;
    };

    std::unique_ptr<Paytable> paytable_;
    std::uint64_t key_ = 0;
    int bet_ = 1;
    std::stop_source stop_;
    std::future<Result> pending_;
    bool ready_ = false;
    std::optional<StrategyChart> chart_;
    std::unique_ptr<ChartPlayer> player_;
    std::string error_;
};

}  // namespace vp
