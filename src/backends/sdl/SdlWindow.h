#pragma once

#include <SDL.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/ChoicePopup.h"
#include "backends/sdl/Fonts.h"
#include "backends/sdl/Keyboard.h"
#include "backends/sdl/SceneRenderer.h"
#include "backends/sdl/SdlHandles.h"
#include "backends/sdl/Viewport.h"
#include "engine/Engine.h"
#include "engine/ScriptStep.h"

namespace vp::sdl {

// The desktop window: a resizable portrait window showing the 720 x 1280 layout scaled to fit
// (sharp on high-DPI screens: drawn at the drawable's own pixel size), the mouse and touch as
// the engine's pointer (a press that slides across elements enters each, as a finger does;
// the pointer is over nothing once lifted), Escape as the back key, keyboard play, and the
// window's close button as a clean quit.
//
// An input script (the window test, demos) feeds synthetic events through SDL's own event
// queue at set times, so they take the same path as a real mouse and keyboard.
class SdlWindow : public Backend {
  public:
    struct Options {
        int width = 0;  // 0: fitted to the screen
        int height = 0;
        bool hidden = false;
        bool software = false;  // SDL's software renderer instead of the accelerated one
        std::string title = "Video Poker";
        std::string screenshotKeyFolder;  // F12 writes screenshots here ("" = current folder)
    };

    // The window, or null with the reason (no display, no renderer).
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
    ~SdlWindow() override;

    bool PumpEvents(Engine& engine) override;
    void Draw(const Engine& engine) override;
    void Present() override;
    double Now() override;
    void Sleep(double seconds) override;
    // The window rests while nothing changes: it redraws for its own reasons only (resized,
    // uncovered, a press or a list on screen, a screenshot asked for), and waits on SDL's
    // event queue between frames.
    bool NeedsRedraw() override;
    double SecondsToNextWakeUp() override;
    void WaitForEvents(double seconds) override;

    // An input script in the words of `vpoker script` (engine/ScriptStep.h), played at its
    // set times; here also {"screenshot": FILE}, {"quit": true}, presses at layout points and
    // any key by its SDL name. A step that finds nothing to act on (an element not shown, an
    // expectation not met) is logged as an error and the script goes on. Empty when the script
    // is sound, else why not.
    std::string SetScript(const nlohmann::json& steps);
    // What is wrong with a script, "" when nothing.
    static std::string ScriptProblem(const nlohmann::json& steps);
    bool ScriptDone() const { return scriptAt_ >= script_.size(); }
    // Quits by itself this many seconds after the first frame (0: never).
    void SetQuitAfter(double seconds) { quitAfter_ = seconds; }

    // Frames shown so far.
    long FramesPresented() const { return framesPresented_; }
    // Draws the frame whether the window is shown or not (Draw skips the drawing while the
    // window is hidden or minimised and no screenshot waits for it).
    void DrawFrame(const Engine& engine);
    // The last drawn frame as a PNG (call after Draw).
    bool SaveScreenshot(const std::string& path, std::string& error);
    const Viewport& GetViewport() const { return viewport_; }
    SDL_Window* Window() const { return window_.get(); }
    // How large this window draws texts, for the engine (Engine::SetTextMeasure); it must not
    // outlive the window.
    std::unique_ptr<TextMeasure> MakeTextMeasure();

  private:
    SdlWindow() = default;
    void UpdateViewport();
    void Handle(Engine& engine, const SDL_Event& ev);
    Vec2 ToLayout(int windowX, int windowY) const;
    void MouseDown(Engine& engine, Vec2 p);
    void MouseMove(Engine& engine, Vec2 p);
    void MouseUp(Engine& engine, Vec2 p);
    void Key(Engine& engine, const SDL_KeyboardEvent& key);
    void RunScript(Engine& engine);
    void PushKey(SDL_Keycode key, bool down, bool up);
    bool PushPointer(Engine& engine, const ScriptStep* step, Uint32 type);
    std::string ChooseOption(Engine& engine, const ScriptStep& step);
    void ScreenshotKey();

    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    ChoicePopup choice_;
    KeyBindings keys_ = KeyBindings::Load();
    Viewport viewport_;
    Options options_;
    bool videoStarted_ = false;
    bool redraw_ = true;
    bool skipped_ = false;  // this frame was not drawn: nothing to present
    long framesPresented_ = 0;
    std::optional<SDL_Event> held_;  // the event that ended a wait, handled by the next pump

    bool mouseDown_ = false;
    std::string pressedPath_;      // the control the press landed on ("" for none)
    bool popupTookPress_ = false;  // the press went to the open choice list

    std::vector<ScriptStep> script_;
    std::size_t scriptAt_ = 0;
    double scriptWaitUntil_ = 0;
    int scriptFramesLeft_ = 0;
    double scriptUntilSince_ = -1;  // when the "until" step in hand was first checked
    std::vector<std::string> pendingScreenshots_;
    bool quitRequested_ = false;
    double quitAfter_ = 0;
    double startedAt_ = -1;
    std::optional<Vec2> scriptPointer_;
};

}  // namespace vp::sdl
