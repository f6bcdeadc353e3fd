#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <optional>

#include "platform/desktop/HttpClient.h"
#include "services/Http.h"

namespace vp {

// Fire-and-forget GET requests. Each runs on a worker thread of its own; its completion is
// handed back to the main thread, which runs it in DeliverCompleted (once per frame). Every
// completion runs there, also for a URL that is refused at once, so a caller never sees its
// callback inside the call that started the request. Shutdown (and the destructor) cancels
// what is still running, joins every worker and drops completions not yet delivered.
class HttpRequests final : public services::Http {
  public:
    using Completion = services::Http::Completion;

    // More requests than this at once are refused with the error "too many requests".
    static constexpr std::size_t kMaxInFlight = 16;

    static HttpRequests& Instance();

    HttpRequests() = default;
    ~HttpRequests() override;
    HttpRequests(const HttpRequests&) = delete;
    HttpRequests& operator=(const HttpRequests&) = delete;

    // The limits of these requests: those set here, else those of the run's online settings.
    void SetSettings(const HttpSettings& settings);
    HttpSettings Settings() const;

    // Starts a GET. onComplete may be empty.
    void Get(const std::string& url, Completion onComplete) override;

    // Main thread: runs the completions that have arrived and joins finished workers.
    void DeliverCompleted();
    // Requests still running plus completions not yet delivered.
    std::size_t Pending() const;
    // Tests and tools: delivers completions until none is pending or the time is up. Returns
    // whether everything was delivered.
    bool WaitAll(std::chrono::milliseconds timeout);

    // Cancels running requests, joins the workers, drops undelivered completions. Requests may
    // be started again afterwards.
    void Shutdown();

  private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    struct Done {
        Completion completion;
        HttpResult result;
    };

    void JoinFinished();

    mutable std::mutex mutex_;
    std::optional<HttpSettings> settings_;
    std::list<Worker> workers_;  // main thread only
    std::vector<Done> done_;     // guarded by mutex_
    std::size_t running_ = 0;    // guarded by mutex_
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace vp
