/*
 * Ties a window, an engine and sound together for the life of one run. There are two ways in: the
 * factory given to Display wraps the window and its sound in one Backend around the caller's
 * engine, while RunWindow builds its own engine beside the window and drives it until it quits.
 * Either way the engine borrows a text measure from the window and audio from DesktopAudio, so the
 * order in which these are made and dropped matters. RenderToPng needs no window and draws a
 * single frame offscreen.
 */
#include "backends/sdl/Desktop.h"

#include <memory>

#include "backends/sdl/DesktopAudio.h"
#include "backends/sdl/Offscreen.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace vp::sdl {

namespace {

// The window with its sound, as Display hands it out: the sound goes with the window.
class SoundingWindow : public Backend {
  public:
    // Keeps a reference to the engine, which must outlive this object because the destructor still
    // calls it.
    SoundingWindow(std::unique_ptr<SdlWindow> window, Engine& engine)
        : window_(std::move(window)), audio_(engine), engine_(engine) {
        engine_.SetTextMeasure(window_->MakeTextMeasure());
    }
    // Runs before the members go, so the engine lets go of the window's text measure while the
    // window still exists.
    ~SoundingWindow() override { engine_.SetTextMeasure(nullptr); }
    bool PumpEvents(Engine& engine) override { return window_->PumpEvents(engine); }
    void Draw(const Engine& engine) override { window_->Draw(engine); }
    void Present() override { window_->Present(); }
    double Now() override { return window_->Now(); }
    void Sleep(double seconds) override { window_->Sleep(seconds); }
    bool NeedsRedraw() override { return window_->NeedsRedraw(); }
    double SecondsToNextWakeUp() override { return window_->SecondsToNextWakeUp(); }
    void WaitForEvents(double seconds) override { window_->WaitForEvents(seconds); }

  private:
    std::unique_ptr<SdlWindow> window_;
    DesktopAudio audio_;
    Engine& engine_;
};

// Whoever asks Display for a window gets this one, when the program is built with it.
const bool kRegistered = [] {
    Display::SetWindowFactory([](Engine& engine, std::string& error) -> std::unique_ptr<Backend> {
        // Default options here, unlike RunWindow, which fills them from its run.
        std::unique_ptr<SdlWindow> window = SdlWindow::Open({}, error);
        if (!window) return nullptr;
        return std::make_unique<SoundingWindow>(std::move(window), engine);
    });
    return true;
}();

}  // namespace

int RunWindow(const WindowRun& run, std::string& error, WindowFigures* figures) {
    SdlWindow::Options wo;
    wo.width = run.width;
    wo.height = run.height;
    wo.software = run.software;
    wo.hidden = run.hidden;
    if (!run.script.is_null()) {
        // Checked before the window opens, so that a bad script ends with status 2 and no window
        // appears.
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
    // Texts are measured as this window draws them (the engine goes before the window).
    engine.SetTextMeasure(window->MakeTextMeasure());
    {
        // In place before the callback and the first screen, so that sounds they start already
        // reach the mixer.
        DesktopAudio audio(engine);
        if (run.onEngineReady) run.onEngineReady();
        engine.LoadScreenNow(run.screen.empty() ? engine.FirstScreen() : run.screen);
        const double startedAt = window->Now();
        status = engine.Run(*window);
        // Taken before the screenshot, so that its extra frame and the time to save it are not
        // counted.
        if (figures != nullptr) {
            figures->framesDrawn = window->FramesPresented();
            figures->seconds = window->Now() - startedAt;
        }
        if (!run.screenshot.empty()) {
            // One more frame, kept: the last thing the player saw.
            window->DrawFrame(engine);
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
