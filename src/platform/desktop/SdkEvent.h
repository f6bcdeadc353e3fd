#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vp {

// A multicast callback list as the phone SDKs expose them: subscribe, unsubscribe by the token
// the subscription returned, raise. Main thread only. Raising works on a copy, so a callback
// may unsubscribe itself or others while the event is raised.
template <class... Args>
class SdkEvent {
  public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Callback callback) {
        const Token token = nextToken_++;
        entries_.push_back({token, std::move(callback)});
        return token;
    }
    void Unsubscribe(Token token) {
        std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
    }
    std::size_t SubscriberCount() const { return entries_.size(); }
    void Raise(Args... args) const {
        const auto copy = entries_;
        for (const Entry& e : copy) e.callback(args...);
    }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        Token token;
        Callback callback;
    };
    std::vector<Entry> entries_;
    Token nextToken_ = 1;
};

}  // namespace vp
