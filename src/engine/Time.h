#pragma once

#include <cstdint>

namespace vp {

// The frame clock, advanced by the engine once per frame. Game time is the sum of frame
// durations times the time scale; unscaled time ignores the scale.
class Time {
  public:
    // Duration of the current frame in game seconds (unscaled duration x time scale).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Game seconds since the engine started.
    static double Elapsed();
    static double UnscaledElapsed();
    static float TimeScale();
    // 0 freezes game time (waits stop counting); negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Frames stepped so far; the first frame is 1.
    static std::uint64_t FrameCount();
    // Frames per second the window loop aims at (60 unless set; 0 or less: as fast as it can).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Engine side.
    static void BeginFrame(double unscaledDelta);
};

}  // namespace vp
