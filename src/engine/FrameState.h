#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace vp {

// The frame clock's readings (Time).
struct FrameClockState {
    double elapsed = 0.0;
    double unscaledElapsed = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    std::uint64_t frames = 0;
    int targetFrameRate = 60;
};

// The back key's readings (Input).
struct BackKeyState {
    bool platformDown = false;   // as the platform reports it now
    bool wentDownSince = false;  // a press seen since the last frame began
    bool wentUpSince = false;
    bool held = false;  // this frame's reading
    bool down = false;
    bool up = false;
    bool taken = false;  // the press under way went to something on top; unseen until released
};

// Keys, wheel and text since the last frame began (pending) and as this frame reads them.
struct TypedState {
    std::array<int, static_cast<std::size_t>(NavKey::Count)> pendingKeys{};
    std::array<int, static_cast<std::size_t>(NavKey::Count)> keys{};
    float pendingWheel = 0.0f;
    float wheel = 0.0f;
    std::string pendingText;
    std::string text;
};

// Input's readings and the pointer happenings queued for the next frame.
struct InputState {
    BackKeyState back;
    TypedState typed;
    std::vector<PointerInput> pending;  // names elements of the engine's scene
    bool pointerPressed = false;
    Vec2 pointerPosition{};
};

// The frame clock and the input of one engine. Each engine makes its own, so that it starts at
// frame 0 with no key down and nothing queued, and takes it with it (queued pointer happenings
// name elements of its scene). Outside any engine (a tool, a test of the input alone) they are
// a slot of the current context.
struct FrameState {
    FrameClockState clock;
    InputState input;
};

// The frame state of the engine running in the current context, else the context's own.
FrameState& CurrentFrameState();

}  // namespace vp
