#include "engine/Time.h"
#include "engine/EngineContext.h"

#include <algorithm>

namespace vp {

namespace {

struct Clock {
    double elapsed = 0.0;
    double unscaledElapsed = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    std::uint64_t frames = 0;
    int targetFrameRate = 60;
};

Clock& TheClock() {
    return EngineContext::Current().Get<Clock>();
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
    Clock& c = TheClock();
    unscaledDelta = std::max(0.0, unscaledDelta);
    c.unscaledDelta = static_cast<float>(unscaledDelta);
    c.delta = static_cast<float>(unscaledDelta * c.scale);
    c.unscaledElapsed += unscaledDelta;
    c.elapsed += unscaledDelta * c.scale;
    ++c.frames;
}

void Time::Reset() {
    TheClock() = Clock{};
}

}  // namespace vp
