#pragma once

#include <functional>
#include <vector>

#include "services/StandInSettings.h"

namespace vp {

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
