/*
 * Gets a strategy chart on a worker thread and hands it to the thread that polls. The constructor
 * starts the worker, which writes only to a Result of its own; Poll takes that once and turns it
 * into a chart with its player, or into an error text. Until Poll has returned true, Chart and
 * Player give null, even if the worker has ended.
 */
#include "coach/TableChart.h"

#include <chrono>
#include <exception>

#include "analysis/PaytableFile.h"
#include "engine/Log.h"

namespace vp {

TableChart::TableChart(const Paytable& paytable, int bet, std::filesystem::path dataDir,
                       int maxLines)
    : key_(ChartKey(paytable, bet, maxLines)), bet_(bet) {
    // The copy is made here, on the game's thread, from the paytable as a paytable file: a
    // player's own table and a built-in one alike.
    PaytableLoad copy = ParsePaytableJson(PaytableToJson(paytable));
    if (!copy.paytable) {
        error_ = "the table's paytable does not copy: " + copy.error;
        // No worker is started, so the object is over at once: Poll returns true and Error() has
        // the reason.
        ready_ = true;
        return;
    }
    paytable_ = std::move(copy.paytable);
    // The worker reads the copy through this bare pointer. That holds because the destructor waits
    // for the worker before paytable_ is destroyed.
    const Paytable* table = paytable_.get();
    pending_ = std::async(std::launch::async, [table, bet, maxLines, dir = std::move(dataDir),
                                               stop = stop_.get_token()] {
        Result r;
        try {
            r.obtained = ObtainChart(
                *table, bet, maxLines, dir, 0,
                [&r](const std::string& note) { r.notes.push_back(note); }, stop);
        } catch (const std::exception& e) {
            r.error = e.what();
        }
        return r;
    });
}

TableChart::~TableChart() {
    // A derivation still running is stopped, which ends it within milliseconds.
    stop_.request_stop();
    if (pending_.valid()) pending_.wait();
}

void TableChart::Stop() {
    stop_.request_stop();
}

bool TableChart::Poll() {
    if (ready_) return true;
    if (!pending_.valid() ||
        pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    Result r = pending_.get();
    // get() leaves the future invalid, so without this flag the next Poll would answer false for a
    // chart that is finished.
    ready_ = true;
    for (const std::string& note : r.notes) Log::Warning("chart: " + note);
    // A stopped run does set obtained, so it has to be caught before the chart is taken from it.
    // It is not logged as an error.
    if (r.obtained && r.obtained->stopped) {
        error_ = "stopped before the chart was worked out";
        return true;
    }
    if (!r.obtained) {
        error_ = r.error.empty() ? "no chart was worked out" : r.error;
        Log::Error("The table's strategy chart: " + error_);
        return true;
    }
    chart_ = std::move(r.obtained->chart);
    player_ = std::make_unique<ChartPlayer>(*paytable_, std::move(r.obtained->lines));
    return true;
}

}  // namespace vp
