#pragma once

// The desktop front end's one public header: what the app's commands need, with no SDL in it.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace vp {
class Engine;
}

namespace vp::sdl {

// The smallest window, in points: the table's smallest texts stay readable down to this.
inline constexpr int kMinimumWindowWidth = 360;
inline constexpr int kMinimumWindowHeight = 640;

struct WindowRun {
    std::string screen;  // the first screen ("" = the engine's first screen)
    int width = 0;       // window size in points; 0 = fitted to the display
    int height = 0;
    bool software = false;
    bool hidden = false;
    nlohmann::json script;   // synthetic input steps (null: none), see SdlWindow::SetScript
    std::string screenshot;  // PNG of the last frame on quitting ("" = none)
    double seconds = 0;      // quit after this long (0 = when the player closes the window)
    // Runs once the engine exists, before the first screen loads (the app starts its framework
    // services there).
    std::function<void()> onEngineReady;
};

// What a window run did: the frames drawn (shown, not merely stepped) and its length.
struct WindowFigures {
    long framesDrawn = 0;
    double seconds = 0;
};

// Opens the window with sound and runs the app in it until it quits. The exit status; on a
// failure to start (no display, a bad script) status 1 or 2 with the reason in error. Fills
// figures, when given, for a run that opened its window.
int RunWindow(const WindowRun& run, std::string& error, WindowFigures* figures = nullptr);

// Draws the engine's current screen offscreen at width x height pixels, as the window would,
// and writes it as a PNG. False with the reason when it cannot.
bool RenderToPng(const Engine& engine, int width, int height, const std::string& path,
                 std::string& error);

}  // namespace vp::sdl
