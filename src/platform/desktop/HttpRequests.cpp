/*
 * Runs GET requests on worker threads and brings their results back to the main thread. Get starts
 * a worker or queues a refusal; workers put results in done_, and DeliverCompleted empties that
 * queue and runs the callbacks. The mutex guards the settings, the queue and the running count,
 * while the worker list is left to the main thread. Something has to call DeliverCompleted
 * regularly, or no callback runs.
 */
#include "platform/desktop/HttpRequests.h"

#include "engine/EngineContext.h"
#include "services/OnlineSettings.h"

#include <chrono>
#include <system_error>

namespace vp {

HttpRequests& HttpRequests::Instance() {
    return EngineContext::Current().Get<HttpRequests>();
}

HttpRequests::~HttpRequests() {
    Shutdown();
}

void HttpRequests::SetSettings(const HttpSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

HttpSettings HttpRequests::Settings() const {
    {
        std::lock_guard lock(mutex_);
        if (settings_) return *settings_;
    }
    return OnlineSettings::Current().http;
}

void HttpRequests::Get(const std::string& url, Completion onComplete) {
    JoinFinished();
    // Read before the lock below: Settings takes the same non-recursive mutex, so calling it under
    // the lock would deadlock.
    const HttpSettings settings = Settings();
    std::lock_guard lock(mutex_);
    // The limit counts running requests, not results waiting for delivery.
    if (running_ >= kMaxInFlight) {
        done_.push_back({std::move(onComplete), HttpResult{false, 0, "too many requests", {}}});
        return;
    }
    if (std::string refused = HttpClient::CheckUrl(url, settings); !refused.empty()) {
        done_.push_back({std::move(onComplete), HttpResult{false, 0, std::move(refused), {}}});
        return;
    }
    ++running_;
    // The thread keeps a reference to its Worker; a list leaves that address valid while other
    // workers are added or erased.
    Worker& worker = workers_.emplace_back();
    try {
        // onComplete is copied into the thread's function because the catch block still needs it
        // if the thread cannot start.
        worker.thread = std::thread(
            [this, url, settings, cancel = cancel_, completion = onComplete, &worker]() mutable {
                HttpResult result = HttpClient::Get(url, settings, cancel.get());
                {
                    std::lock_guard workerLock(mutex_);
                    // Count and queue change under one lock, so Pending cannot see the request in
                    // neither place.
                    --running_;
                    if (!cancel->load())
                        done_.push_back({std::move(completion), std::move(result)});
                }
                // Set as the last step, so JoinFinished waits only for a thread that is about to
                // end.
                worker.finished.store(true);
            });
    } catch (const std::system_error& e) {
        // No thread to run it on: the request fails like any other.
        workers_.pop_back();
        --running_;
        done_.push_back({std::move(onComplete),
                         HttpResult{false, 0, std::string("cannot start: ") + e.what(), {}}});
    }
}

void HttpRequests::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished.load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpRequests::DeliverCompleted() {
    JoinFinished();
    std::vector<Done> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(done_);
    }
    // Callbacks run without the lock, so they may call Get or Pending. A refusal queued by such a
    // call waits for the next delivery.
    for (Done& d : ready) {
        if (d.completion) d.completion(d.result);
    }
}

std::size_t HttpRequests::Pending() const {
    std::lock_guard lock(mutex_);
    return running_ + done_.size();
}

bool HttpRequests::WaitAll(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        DeliverCompleted();
        if (Pending() == 0) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void HttpRequests::Shutdown() {
    // The flag is set before joining so that transfers end early. The mutex must stay free during
    // the joins, since each worker takes it to finish.
    cancel_->store(true);
    for (Worker& w : workers_) w.thread.join();
    workers_.clear();
    std::lock_guard lock(mutex_);
    done_.clear();
    running_ = 0;
    // New requests need a fresh flag; the old one stays true and would cancel them at once.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
}

}  // namespace vp
