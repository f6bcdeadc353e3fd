#pragma once

#include <chrono>
#include <optional>

namespace vp {

// Local date and time. Tests and tools may pin the clock and move it by hand, for the run (the
// engine context): the next run starts on the system clock again.
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    // Pin the clock at t (nullopt: back to the system clock).
    static void SetFixed(std::optional<TimePoint> t);
    // Move a pinned clock forward; on the system clock this adds a lasting offset.
    static void Advance(std::chrono::seconds by);
};

}  // namespace vp
