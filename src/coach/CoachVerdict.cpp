#include "coach/CoachVerdict.h"

#include <algorithm>

namespace vp {

std::shared_ptr<void> CoachVerdictFeed::Subscribe(Listener listener) {
    auto token = std::make_shared<int>(0);
    entries_.push_back({token, std::move(listener)});
    return token;
}

void CoachVerdictFeed::Publish(const CoachVerdict& verdict) {
    std::erase_if(entries_, [](const Entry& e) { return e.token.expired(); });
    // A listener may subscribe another while it is told; those hear the next verdict.
    const std::vector<Entry> now = entries_;
    for (const Entry& e : now)
        if (!e.token.expired()) e.listener(verdict);
}

std::size_t CoachVerdictFeed::Listeners() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return !e.token.expired(); }));
}

}  // namespace vp
