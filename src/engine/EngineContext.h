#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace vp {

class Engine;

// Everything a run keeps between frames: the clock, the frame clock, input, the preference
// store, the log sink, the random generator, the network and platform readings, and the
// services of the layers above (ad and analytics services, the desktop stand-ins, the game's
// bankroll). Each of these lives in a slot of its own, made on first use and destroyed with
// the context, the last made first. A fresh context is a fresh process as far as the game can
// tell; destroying it is the only reset there is.
//
// The access points (Preferences::GetInt, Clock::Now, HLY::ads, ...) resolve through the
// current context: the one an engine runs in while it steps, the one a Scope puts in place, or
// else the default context of the process (commands that start no engine run there). The
// current context is kept per thread: a worker thread sees the default one. Finding and making
// slots is safe from any thread (what a slot holds guards itself, as the log does).
class EngineContext : public std::enable_shared_from_this<EngineContext> {
  public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    static std::shared_ptr<EngineContext> Make() { return std::make_shared<EngineContext>(); }

    // The context the access points resolve through on this thread.
    static EngineContext& Current() {
        EngineContext* c = current_;
        return c != nullptr ? *c : Default();
    }
    // The process's own context, for code that runs outside any other.
    static EngineContext& Default();

    // The slot of type T, made (default-constructed) on first use.
    template <class T>
    T& Get() {
        const std::size_t key = KeyOf<T>();
        if (SlotBase* slot = slots_[key].load(std::memory_order_acquire))
            return *static_cast<T*>(slot->Object());
        const MakeSlot make = []() -> std::unique_ptr<SlotBase> {
            return std::make_unique<Slot<T>>();
        };
        return *static_cast<T*>(Make(key, make)->Object());
    }
    // The slot of type T when it was made, else nullptr (nothing is made).
    template <class T>
    T* Find() const {
        SlotBase* slot = slots_[KeyOf<T>()].load(std::memory_order_acquire);
        return slot != nullptr ? static_cast<T*>(slot->Object()) : nullptr;
    }

    // The engine running in this context, nullptr when none does.
    Engine* RunningEngine() const { return engine_; }

    // Makes a context current on this thread for as long as it lives; the one before comes
    // back at its end. Scopes nest.
    class Scope {
      public:
        explicit Scope(EngineContext& context) : previous_(current_) { current_ = &context; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        EngineContext* previous_;
    };

  private:
    friend class Engine;

    struct SlotBase {
        virtual ~SlotBase() = default;
        virtual void* Object() = 0;
    };
    template <class T>
    struct Slot final : SlotBase {
        T value{};
        void* Object() override { return &value; }
    };

    // More kinds of slot than the program has would be a fault of the program itself.
    static constexpr std::size_t kMaxSlotKinds = 512;
    static std::size_t NextKey();
    template <class T>
    static std::size_t KeyOf() {
        static const std::size_t key = NextKey();
        return key;
    }
    using MakeSlot = std::unique_ptr<SlotBase> (*)();
    SlotBase* Make(std::size_t key, MakeSlot make);

    static thread_local EngineContext* current_;

    // By key; a slot, once made, stays where it is until the context goes.
    std::array<std::atomic<SlotBase*>, kMaxSlotKinds> slots_{};
    std::recursive_mutex making_;                   // a slot's constructor may ask for other slots
    std::vector<std::unique_ptr<SlotBase>> owned_;  // in the order the slots were made
    Engine* engine_ = nullptr;
};

}  // namespace vp
