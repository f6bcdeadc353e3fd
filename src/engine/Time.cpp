/*
 * Serves the clock held in the current frame state: BeginFrame moves it on, and the getters read
 * the values it left there.
 */
#include "engine/Time.h"
#include "engine/FrameState.h"

#include <algorithm>

namespace vp {

namespace {

FrameClockState& TheClock() {
    return CurrentFrameState().clock;
}

}  // namespace

float Time::DeltaTime() {
    return TheClock().delta;
}
float Time::UnscaledDeltaTime() {
    return TheClock().unscaledDelta;
}
double Time::Elapsed() {
    return TheClock().elapsed;
}
double Time::UnscaledElapsed() {
    return TheClock().unscaledElapsed;
}
float Time::TimeScale() {
    return TheClock().scale;
}
void Time::SetTimeScale(float scale) {
    TheClock().scale = std::max(0.0f, scale);
}
std::uint64_t Time::FrameCount() {
    return TheClock().frames;
}
int Time::TargetFrameRate() {
    return TheClock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    TheClock().targetFrameRate = framesPerSecond;
}

void Time::BeginFrame(double unscaledDelta) {
    FrameClockState& c = TheClock();
    // A negative duration counts as zero, so neither total runs backwards, though the frame is
    // still counted.
    unscaledDelta = std::max(0.0, unscaledDelta);
    c.unscaledDelta = static_cast<float>(unscaledDelta);
    // The scale is read here, so a SetTimeScale made during a frame acts from the next BeginFrame:
    // 0.02 seconds at scale 0.5 give 0.01.
    c.delta = static_cast<float>(unscaledDelta * c.scale);
    c.unscaledElapsed += unscaledDelta;
    c.elapsed += unscaledDelta * c.scale;
    ++c.frames;
}

}  // namespace vp
