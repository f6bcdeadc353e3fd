#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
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
// current context is kept per thread; worker threads see the default one and should touch
// none of it.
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
        if (key < slots_.size() && slots_[key]) return *static_cast<T*>(slots_[key]->Object());
        return *static_cast<T*>(Emplace(key, std::make_unique<Slot<T>>())->Object());
    }
    // The slot of type T when it was made, else nullptr (nothing is made).
    template <class T>
    T* Find() const {
        const std::size_t key = KeyOf<T>();
        if (key < slots_.size() && slots_[key]) return static_cast<T*>(slots_[key]->Object());
        return nullptr;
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

    static std::size_t NextKey();
    template <class T>
    static std::size_t KeyOf() {
        static const std::size_t key = NextKey();
        return key;
    }
    SlotBase* Emplace(std::size_t key, std::unique_ptr<SlotBase> slot);

    static thread_local EngineContext* current_;

    std::vector<std::unique_ptr<SlotBase>> slots_;  // by key
    std::vector<std::size_t> order_;                // keys in the order the slots were made
    Engine* engine_ = nullptr;
};

}  // namespace vp
