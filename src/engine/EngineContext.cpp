#include "engine/EngineContext.h"

#include <cstdio>
#include <cstdlib>

namespace vp {

thread_local EngineContext* EngineContext::current_ = nullptr;

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
    // The slots go while this context is current, so that what they do on their way out (a
    // last log line, a stand-in saving its schedule) lands here and nowhere else. A slot made
    // while another goes is destroyed in its turn.
    Scope here(*this);
    std::lock_guard lock(making_);
    while (!owned_.empty()) {
        std::unique_ptr<SlotBase> slot = std::move(owned_.back());
        owned_.pop_back();
        for (auto& entry : slots_)
            if (entry.load(std::memory_order_relaxed) == slot.get()) entry.store(nullptr);
        slot.reset();
    }
}

EngineContext& EngineContext::Default() {
    static const std::shared_ptr<EngineContext> context = Make();
    return *context;
}

std::size_t EngineContext::NextKey() {
    static std::atomic<std::size_t> next{0};
    const std::size_t key = next.fetch_add(1);
    if (key >= kMaxSlotKinds) {
        std::fputs("vpoker: more kinds of engine context slot than the context holds\n", stderr);
        std::abort();
    }
    return key;
}

EngineContext::SlotBase* EngineContext::Make(std::size_t key, MakeSlot make) {
    std::lock_guard lock(making_);
    // Another thread, or the slot's own constructor, may have made it meanwhile.
    if (SlotBase* slot = slots_[key].load(std::memory_order_acquire)) return slot;
    std::unique_ptr<SlotBase> made = make();
    if (SlotBase* slot = slots_[key].load(std::memory_order_acquire)) return slot;
    SlotBase* slot = made.get();
    owned_.push_back(std::move(made));
    slots_[key].store(slot, std::memory_order_release);
    return slot;
}

}  // namespace vp
