#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/PaytableDefinition.h"

namespace vp {

// Works out returns under optimal play at five credits on threads of their own, so that no
// frame waits for one: one thread works through the list of the library, another takes the
// urgent requests (the table being edited), so that an edit never waits behind the list. An
// urgent request supersedes the urgent one still waiting; a table already waiting is not
// queued twice. Requests and results cross by queues under a lock; the main thread polls the
// results once per frame. The destructor lets the tables in work finish (a tenth of a second
// at most) and joins the threads.
class ReturnWorker {
  public:
    struct Result {
        std::string hash;  // PaytableDefinition::RowsHashText
        double returnValue = 0;
        double sd = 0;  // per hand, in bets
        double seconds = 0;
        bool ok = true;  // false when the rows do not make a table (never for a loaded file)
    };

    explicit ReturnWorker(int urgentThreads = 1);
    ~ReturnWorker();
    ReturnWorker(const ReturnWorker&) = delete;
    ReturnWorker& operator=(const ReturnWorker&) = delete;

    void Request(const PaytableDefinition& definition, bool urgent);
    std::vector<Result> TakeResults();
    // Tables waiting or in work.
    std::size_t Pending() const;

    // The same work on the calling thread.
    static Result Analyze(const PaytableDefinition& definition, int threads);

  private:
    struct Job {
        PaytableDefinition definition;
        std::string hash;
        bool urgent = false;
    };
    void Loop(bool urgent);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;        // the list
    std::deque<Job> urgentJobs_;  // at most one
    std::vector<Result> results_;
    std::string inWork_;
    std::string urgentInWork_;
    bool stop_ = false;
    int urgentThreads_;
    std::thread thread_;
    std::thread urgentThread_;
};

}  // namespace vp
