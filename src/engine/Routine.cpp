/*
 * Links coroutines into chains that share one RoutineState. Awaiting a child gives it the parent's
 * state and passes control straight to it; when it ends, control goes back to its continuation.
 * The wait awaiters record the innermost coroutine and what it waits for, so that a scheduler can
 * resume it later.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace vp {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    detail::RoutineState* state = p.state;
    if (state == nullptr) return std::noop_coroutine();
    if (p.error) {
        // The whole chain ends; the scheduler reports it.
        state->error = p.error;
        state->done = true;
        return std::noop_coroutine();
    }
    // A nested routine ended without an error: its parent becomes the leaf again and goes on at
    // once, in the same frame.
    if (p.continuation) {
        state->leaf = p.continuation;
        return p.continuation;
    }
    state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state != nullptr) cp.state->leaf = child;
    // Returning the handle lets the child run directly, without stacking a resume() call per
    // nesting level.
    return child;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
    const auto s = state_.lock();
    return s && !s->done && !s->stopRequested;
}

void RoutineHandle::Stop() {
    if (Engine* engine = Engine::Current()) engine->StopRoutine(*this);
}

std::uint64_t RoutineHandle::Id() const {
    const auto s = state_.lock();
    return s ? s->id : 0;
}

namespace {

void Suspend(Routine::Handle h, detail::RoutineState::WaitKind kind) {
    detail::RoutineState* s = h.promise().state;
    if (s == nullptr) return;
    s->leaf = h;
    s->wait = kind;
    // Never resumed in the frame it waits in.
    s->readyFrame = Time::FrameCount() + 1;
}

}  // namespace

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, scaled ? detail::RoutineState::WaitKind::GameSeconds
                      : detail::RoutineState::WaitKind::UnscaledSeconds);
    // With 10.0 seconds elapsed and a wait of 0.5, resumeAt is 10.5. Even a wait of 0 is held to
    // the next frame by readyFrame.
    if (detail::RoutineState* s = h.promise().state)
        s->resumeAt = (scaled ? Time::Elapsed() : Time::UnscaledElapsed()) + seconds;
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, detail::RoutineState::WaitKind::NextFrame);
}

void WaitUntilAwaiter::await_suspend(Routine::Handle h) {
    Suspend(h, detail::RoutineState::WaitKind::Until);
    if (detail::RoutineState* s = h.promise().state) s->until = condition;
}

}  // namespace vp
