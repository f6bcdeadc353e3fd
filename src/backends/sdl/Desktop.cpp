#include "backends/sdl/Desktop.h"

#include <memory>

#include "backends/sdl/DesktopAudio.h"
#include "backends/sdl/Offscreen.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace vp::sdl {

int RunWindow(const WindowRun& run, std::string& error) {
    SdlWindow::Options wo;
    wo.width = run.width;
    wo.height = run.height;
    wo.software = run.software;
    wo.hidden = run.hidden;
    if (!run.script.is_null()) {
        if (std::string why = SdlWindow::ScriptProblem(run.script); !why.empty()) {
            error = std::move(why);
            return 2;
        }
    }
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(wo, error);
    if (!window) return 1;
    if (!run.script.is_null()) {
        if (std::string why = window->SetScript(run.script); !why.empty()) {
            error = std::move(why);
            return 2;
        }
    }
    window->SetQuitAfter(run.seconds);

    int status = 0;
    Engine engine;
    {
        DesktopAudio audio(engine);
        engine.LoadScreenNow(run.screen.empty() ? engine.FirstScreen() : run.screen);
        status = engine.Run(*window);
        if (!run.screenshot.empty()) {
            // One more frame, kept: the last thing the player saw.
            window->Draw(engine);
            if (!window->SaveScreenshot(run.screenshot, error)) status = 1;
        }
    }
    return status;
}

}  // namespace vp::sdl

namespace vp::sdl {

bool RenderToPng(const Engine& engine, int width, int height, const std::string& path,
                 std::string& error) {
    Offscreen target(width, height);
    if (!target.Ok()) {
        error = "cannot draw offscreen";
        return false;
    }
    target.Render(engine, Time::UnscaledElapsed());
    return target.SavePng(path, error);
}

}  // namespace vp::sdl
