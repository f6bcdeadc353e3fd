/*
 * Runs the same loop on two threads, each with its own queue and its own hash of the table in
 * work. The queues, hashes, results and stop flag are shared under one mutex, while the analysis
 * itself runs unlocked. Finished results pile up until TakeResults empties them.
 */
#include "screens/library/ReturnWorker.h"

#include <algorithm>
#include <exception>

#include "analysis/ReturnAnalysis.h"

namespace vp {

// The threads start inside the initializer list, so they must stay the last members declared: Loop
// uses the mutex, the queues, stop_ and urgentThreads_ at once.
ReturnWorker::ReturnWorker(int urgentThreads)
    : urgentThreads_(std::max(1, urgentThreads)),
      thread_([this] { Loop(false); }),
      urgentThread_([this] { Loop(true); }) {}

ReturnWorker::~ReturnWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
        urgentJobs_.clear();
    }
    // Notified and joined with the lock released, as each loop must take it again to see stop_ and
    // return.
    wake_.notify_all();
    thread_.join();
    urgentThread_.join();
}

void ReturnWorker::Request(const PaytableDefinition& definition, bool urgent) {
    Job job{definition, definition.RowsHashText(), urgent};
    {
        std::lock_guard lock(mutex_);
        if (urgent) {
            // Only the latest edit matters: an older one still waiting is dropped.
            urgentJobs_.clear();
            // With A in work and B waiting, a return to A drops B and queues nothing, as the
            // result of A is already on its way.
            if (job.hash == urgentInWork_) return;
            urgentJobs_.push_back(std::move(job));
        } else {
            if (job.hash == inWork_ || job.hash == urgentInWork_) return;
            if (std::any_of(jobs_.begin(), jobs_.end(),
                            [&job](const Job& j) { return j.hash == job.hash; }))
                return;
            jobs_.push_back(std::move(job));
        }
    }
    // Both threads wait on this one condition, so waking a single one could pick the thread whose
    // queue is empty.
    wake_.notify_all();
}

std::vector<ReturnWorker::Result> ReturnWorker::TakeResults() {
    std::vector<Result> out;
    std::lock_guard lock(mutex_);
    out.swap(results_);
    return out;
}

std::size_t ReturnWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + urgentJobs_.size() + (inWork_.empty() ? 0 : 1) +
           (urgentInWork_.empty() ? 0 : 1);
}

ReturnWorker::Result ReturnWorker::Analyze(const PaytableDefinition& definition, int threads) {
    Result r;
    r.hash = definition.RowsHashText();
    const std::unique_ptr<Paytable> paytable = definition.Build();
    if (!paytable) {
        r.ok = false;
        return r;
    }
    // An exception leaving a thread function would end the program, so it becomes a failed result
    // that still carries its hash.
    try {
        const ReturnAnalysis a = AnalyzeReturn(*paytable, 5, threads);
        r.returnValue = a.returnValue;
        r.sd = a.sdPerCredit;
        r.seconds = a.seconds;
    } catch (const std::exception&) {
        r.ok = false;
    }
    return r;
}

void ReturnWorker::Loop(bool urgent) {
    std::deque<Job>& jobs = urgent ? urgentJobs_ : jobs_;
    std::string& inWork = urgent ? urgentInWork_ : inWork_;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !jobs.empty(); });
            if (stop_) return;
            job = std::move(jobs.front());
            jobs.pop_front();
            inWork = job.hash;
        }
        Result r = Analyze(job.definition, urgent ? urgentThreads_ : 1);
        // The mark is cleared and the result stored under one lock, so a table that Pending no
        // longer counts already has its result waiting.
        std::lock_guard lock(mutex_);
        inWork.clear();
        results_.push_back(std::move(r));
    }
}

}  // namespace vp
