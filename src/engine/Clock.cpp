/*
 * Answers the time from a pinned instant if one is set, else from the system clock plus an offset;
 * both live in the current engine context.
 */
#include "engine/Clock.h"
#include "engine/EngineContext.h"

namespace vp {

namespace {
struct ClockState {
    std::optional<Clock::TimePoint> fixed;
    std::chrono::seconds offset{0};
};
ClockState& State() {
    return EngineContext::Current().Get<ClockState>();
}
}  // namespace

Clock::TimePoint Clock::Now() {
    const ClockState& s = State();
    if (s.fixed) return *s.fixed;
    return std::chrono::system_clock::now() + s.offset;
}

void Clock::SetFixed(std::optional<TimePoint> t) {
    State().fixed = t;
}

void Clock::Advance(std::chrono::seconds by) {
    ClockState& s = State();
    // The offset is left alone while pinned, so it applies again once the pin is removed.
    if (s.fixed) {
        *s.fixed += by;
    } else {
        s.offset += by;
    }
}

}  // namespace vp
