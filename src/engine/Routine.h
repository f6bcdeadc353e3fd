#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace vp {

class Component;
class Routine;

namespace detail {

// The scheduler's record of one started routine (shared by the routines it awaits).
struct RoutineState {
    enum class WaitKind { None, NextFrame, GameSeconds, UnscaledSeconds, Until };

    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> top;   // the started routine; destroying it ends the whole chain
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait is over
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    std::uint64_t readyFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
    std::exception_ptr error;
};

}  // namespace detail

// A waiting routine: a coroutine that the frame loop resumes when what it waits for is over.
//
//   Routine Flip(float delay) {
//       co_await Wait(delay);   // seconds of game time (scaled)
//       ShowFace();
//       co_await NextFrame();   // the next frame's routine step
//       co_await Other();       // runs another routine to its end, then goes on
//   }
//   RoutineHandle h = StartRoutine(Flip(0.1f));  // runs up to the first wait at once
//
// A Routine does nothing until a component starts it; it belongs to that component and ends
// with it (when the component is destroyed or its element hidden). An exception escaping a
// routine ends it and is logged.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    // Awaiting a routine from another runs it to its end.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    NestedAwaiter operator co_await() & noexcept { return {handle_}; }
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What StartRoutine returns: stops the routine, tells whether it still runs. Copies refer to
// the same routine; an empty handle refers to none.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    // Stops the routine; from inside the routine itself it ends at its next wait. Stopping a
    // finished routine or an empty handle does nothing.
    void Stop();
    std::uint64_t Id() const;

  private:
    std::weak_ptr<detail::RoutineState> state_;
};

struct WaitSecondsAwaiter {
    double seconds;
    bool scaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (frame durations times the time scale); the routine
// goes on in the routine step of the first frame at or past that time, never the same frame.
inline WaitSecondsAwaiter Wait(double seconds) { return {seconds, true}; }
// The same in real (unscaled) seconds.
inline WaitSecondsAwaiter WaitUnscaled(double seconds) { return {seconds, false}; }
// Waits until the next frame's routine step.
inline NextFrameAwaiter NextFrame() { return {}; }
// Checks the condition in every routine step from the next frame on; goes on once it holds.
inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace vp
