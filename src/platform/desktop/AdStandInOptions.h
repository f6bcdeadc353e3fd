#pragma once

#include <functional>
#include <vector>

namespace vp {

// How a stand-in ad SDK answers, for one kind of ad. Tests and players choose these in the
// configuration file to see the game's answer to every outcome.
struct AdStandInOptions {
    bool fill = true;               // false: every load ends with no fill
    bool loadFailure = false;       // true: every load fails with a network error
    bool showFailure = false;       // true: every show fails
    bool rewardAfterClose = false;  // rewarded videos: the reward arrives after the close
    float loadSeconds = 0.5f;       // time from a load request to its answer
    float videoSeconds = 15.0f;     // length of a rewarded video
};

// Calls queued for a later frame: SDK answers arrive as callbacks on the main thread, never
// inside the call that caused them.
class DelayedCalls {
  public:
    void After(float seconds, std::function<void()> call) {
        calls_.push_back({seconds, std::move(call)});
    }
    void Update(float dt) {
        std::vector<std::function<void()>> due;
        for (auto it = calls_.begin(); it != calls_.end();) {
            it->remaining -= dt;
            if (it->remaining <= 0) {
                due.push_back(std::move(it->call));
                it = calls_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& call : due) call();
    }
    void Clear() { calls_.clear(); }
    bool Empty() const { return calls_.empty(); }

  private:
    struct Pending {
        float remaining;
        std::function<void()> call;
    };
    std::vector<Pending> calls_;
};

}  // namespace vp
