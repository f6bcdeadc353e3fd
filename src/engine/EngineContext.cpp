#include "engine/EngineContext.h"

#include <stdexcept>

namespace vp {

thread_local EngineContext* EngineContext::current_ = nullptr;

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
    // The slots go while this context is current, so that what they do on their way out (a
    // last log line, a stand-in saving its schedule) lands here and nowhere else. A slot made
    // while another goes is destroyed in its turn.
    Scope here(*this);
    while (!order_.empty()) {
        const std::size_t key = order_.back();
        order_.pop_back();
        std::unique_ptr<SlotBase> slot = std::move(slots_[key]);
        slot.reset();
    }
}

EngineContext& EngineContext::Default() {
    static const std::shared_ptr<EngineContext> context = Make();
    return *context;
}

std::size_t EngineContext::NextKey() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

EngineContext::SlotBase* EngineContext::Emplace(std::size_t key, std::unique_ptr<SlotBase> slot) {
    if (key >= slots_.size()) slots_.resize(key + 1);
    if (slots_[key]) {
        // The slot's own constructor asked for it: the first one made stays.
        return slots_[key].get();
    }
    slots_[key] = std::move(slot);
    order_.push_back(key);
    return slots_[key].get();
}

}  // namespace vp
