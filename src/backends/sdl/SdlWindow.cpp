#include "backends/sdl/SdlWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "backends/sdl/AppIcon.h"
#include "backends/sdl/Desktop.h"
#include "backends/sdl/Keyboard.h"
#include "backends/sdl/PngFile.h"
#include "backends/sdl/SdlMessages.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace vp::sdl {

namespace {

// What a press at this element lands on: the nearest button, toggle or choice list at or above
// it (the engine routes presses the same way).
const Element* ControlAt(const Element* hit) {
    for (const Element* e = hit; e != nullptr; e = e->Parent()) {
        const ElementKind k = e->Kind();
        if (k == ElementKind::Button || k == ElementKind::Toggle || k == ElementKind::ChoiceList)
            return e;
    }
    return nullptr;
}

std::string PathOf(const Element* e) {
    if (e == nullptr) return {};
    std::string p = e->Path();
    p.insert(p.begin(), '/');
    return p;
}

// Far outside the layout: where a lifted finger is.
constexpr Vec2 kNowhere{-10000.0f, -10000.0f};

bool Set(const char* name) {
    const char* v = SDL_getenv(name);
    return v != nullptr && *v != '\0';
}

// SDL's drivers that show nothing: it falls back on them when there is no display at all.
bool ShowsNothing(const char* driver) {
    if (driver == nullptr) return true;
    for (const char* d : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, d) == 0) return true;
    return false;
}

// The name of the OpenGL implementation behind an accelerated renderer when it rasterizes on
// the processor (Mesa's llvmpipe, softpipe or swrast: a machine without a GPU, a virtual
// display); "" for a real GPU or a renderer that is not OpenGL.
std::string CpuRasterizer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return {};
    // The renderer's context is current once it is made; glGetString(GL_RENDERER) names the
    // implementation.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return {};
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) return {};
    const std::string text(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(cpu) != std::string::npos) return text;
    return {};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->options_ = options;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touches arrive as the mouse (SDL's default); the window never sees both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    RouteSdlMessages();
    // Without a desktop SDL would settle on a driver that shows nothing, and the game would
    // play where nobody sees it. A driver asked for by name is taken as asked.
    const bool driverChosen = Set("SDL_VIDEODRIVER");
#if defined(__unix__) && !defined(__APPLE__)
    // (X11 and Wayland desktops say where they are in the environment)
    if (!driverChosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    w->videoStarted_ = true;
    if (!driverChosen && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        error = std::string("no display (SDL found none to open, only its ") +
                (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + " driver)";
        return nullptr;
    }

    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 540, 960};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 540, 1000};
        height = std::clamp(static_cast<int>(usable.h * 0.92), kMinimumWindowHeight, 1280);
        width = height * 9 / 16;
    }
    width = std::max(width, kMinimumWindowWidth);
    height = std::max(height, kMinimumWindowHeight);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_.get(), kMinimumWindowWidth, kMinimumWindowHeight);
    // On X11 the software renderer shows its pictures through the display's own shared memory,
    // not through an OpenGL texture (which costs more than the drawing itself without a GPU).
    // Other drivers may have no such way: they keep SDL's choice.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    const bool x11 = videoDriver != nullptr && SDL_strcmp(videoDriver, "x11") == 0;
    if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const auto software = [&] {
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    };
    const auto accelerated = [&] {
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED));
    };
    if (!options.software) {
        accelerated();
        if (w->renderer_ && x11) {
            if (const std::string cpu = CpuRasterizer(w->renderer_.get()); !cpu.empty()) {
                // A window has one renderer at a time: the one goes before the other comes.
                w->renderer_.reset();
                software();
                if (w->renderer_) {
                    Log::Info("the graphics driver draws on the processor (" + cpu +
                              "): the window uses the software renderer, which costs less there");
                } else {
                    accelerated();
                }
            }
        }
    }
    if (!w->renderer_) software();
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    w->fonts_ = std::make_unique<FontCache>();
    if (SurfacePtr icon = DrawAppIcon(*w->fonts_, 64))
        SDL_SetWindowIcon(w->window_.get(), icon.get());
    w->scene_ = std::make_unique<SceneRenderer>(w->renderer_.get(), *w->fonts_);
    w->scene_->SetKeepStaticLayer(true);
    w->UpdateViewport();
    return w;
}

SdlWindow::~SdlWindow() {
    scene_.reset();
    fonts_.reset();
    renderer_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::UpdateViewport() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const float ppp = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
    viewport_ = Viewport::Fit(static_cast<float>(dw), static_cast<float>(dh), ppp);
    // The game sees the fitted portrait area as its screen, bars left out.
    Display::SetPixelSize(static_cast<int>(std::lround(kLayoutWidth * viewport_.scale)),
                          static_cast<int>(std::lround(kLayoutHeight * viewport_.scale)));
}

Vec2 SdlWindow::ToLayout(int windowX, int windowY) const {
    return {viewport_.LayoutXFromWindow(static_cast<float>(windowX)),
            viewport_.LayoutYFromWindow(static_cast<float>(windowY))};
}

double SdlWindow::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindow::Sleep(double seconds) {
    if (seconds <= 0) return;
    SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000)));
}

bool SdlWindow::PumpEvents(Engine& engine) {
    if (startedAt_ < 0) startedAt_ = Now();
    if (quitAfter_ > 0 && Now() - startedAt_ >= quitAfter_) quitRequested_ = true;
    RunScript(engine);
    if (held_) {
        const SDL_Event ev = *held_;
        held_.reset();
        Handle(engine, ev);
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(engine, ev);
    // Card faces still to be made at a size already shown are made between frames, drawn or
    // not.
    scene_->WarmUp();
    return !quitRequested_;
}

void SdlWindow::Handle(Engine& engine, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Shown, uncovered, resized, moved to another screen: whatever it was, the
            // picture is drawn again.
            redraw_ = true;
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateViewport();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press cannot outlive the focus: let it go where it is.
                    if (mouseDown_) MouseUp(engine, kNowhere);
                    engine.SetFocus(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            redraw_ = true;  // the key under it sinks
            if (ev.button.button == SDL_BUTTON_LEFT)
                MouseDown(engine, ToLayout(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Only an open list follows a hovering mouse.
            if (choice_.IsOpen() || popupTookPress_) redraw_ = true;
            MouseMove(engine, ToLayout(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            redraw_ = true;
            if (ev.button.button == SDL_BUTTON_LEFT)
                MouseUp(engine, ToLayout(ev.button.x, ev.button.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            redraw_ = true;  // a list may close; F12 wants a frame
            Key(engine, ev.key);
            break;
        case SDL_MOUSEWHEEL:
            // Lists scroll with the wheel; a "natural" setting turns it the other way.
            redraw_ = true;
            if (!choice_.IsOpen())
                Input::Wheel(static_cast<float>(
                    ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y));
            break;
        case SDL_TEXTINPUT:
            redraw_ = true;
            if (!choice_.IsOpen()) Input::TextTyped(ev.text.text);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // What the renderer's pictures held is gone.
            scene_->DropStaticLayer();
            redraw_ = true;
            break;
        default:
            break;
    }
}

bool SdlWindow::NeedsRedraw() {
    return redraw_ || !pendingScreenshots_.empty();
}

double SdlWindow::SecondsToNextWakeUp() {
    const double now = Now();
    double soonest = std::numeric_limits<double>::infinity();
    if (scene_->WarmUpPending() || !pendingScreenshots_.empty()) return 0;
    if (scriptAt_ < script_.size()) soonest = std::max(0.0, scriptWaitUntil_ - now);
    if (quitAfter_ > 0) {
        const double start = startedAt_ < 0 ? now : startedAt_;
        soonest = std::min(soonest, std::max(0.0, start + quitAfter_ - now));
    }
    return soonest;
}

void SdlWindow::WaitForEvents(double seconds) {
    if (held_ || seconds <= 0) return;
    // Whole milliseconds, rounded up: waking a little early would find the routine that
    // was waited for not due yet.
    const double ms = std::ceil(seconds * 1000.0);
    const int timeout = ms >= 1e9 ? 1000000000 : static_cast<int>(ms);
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, timeout) == 1) held_ = ev;
}

void SdlWindow::MouseDown(Engine& engine, Vec2 p) {
    if (mouseDown_) return;
    mouseDown_ = true;
    if (choice_.IsOpen()) {
        popupTookPress_ = true;
        choice_.PointerDown(engine, p);
        return;
    }
    popupTookPress_ = false;
    const Element* control = ControlAt(engine.HitTest(p));
    pressedPath_ = control != nullptr && control->Interactable() ? PathOf(control) : "";
    Input::PointerDown(p);
}

void SdlWindow::MouseMove(Engine& engine, Vec2 p) {
    (void)engine;
    if (choice_.IsOpen() || popupTookPress_) {
        choice_.PointerMove(p);
        return;
    }
    // A finger only moves while it touches: hovering the mouse holds no card.
    if (mouseDown_) Input::PointerMove(p);
}

void SdlWindow::MouseUp(Engine& engine, Vec2 p) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    if (popupTookPress_) {
        popupTookPress_ = false;
        choice_.PointerUp(engine, p);
        return;
    }
    // A click on a choice list opens its list (the engine leaves choosing to the platform).
    const Element* pressed = pressedPath_.empty() ? nullptr : engine.Find(pressedPath_);
    pressedPath_.clear();
    if (pressed != nullptr && pressed->Kind() == ElementKind::ChoiceList &&
        pressed->Interactable() && pressed->ActiveInHierarchy() &&
        ControlAt(engine.HitTest(p)) == pressed)
        choice_.Open(*pressed);
    Input::PointerUp(p);
    // Lifted, the finger is over nothing: the next press on the same card enters it again.
    Input::PointerMove(kNowhere);
}

void SdlWindow::Key(Engine& engine, const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool down = key.type == SDL_KEYDOWN;
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        if (choice_.IsOpen()) {
            if (down) choice_.Close();
            return;
        }
        Input::SetBackKey(down);
        return;
    }
    if (!down) return;
    // List and text keys go to whatever reads them, held keys repeating.
    if (const NavKey nav = NavKeyForKey(sym); nav != NavKey::Count && !choice_.IsOpen())
        Input::NavKeyPressed(nav);
    if (key.repeat != 0) return;
    if (sym == SDLK_F12) {
        ScreenshotKey();
        return;
    }
    // Keys act as taps; none while the mouse is pressed or a list is open.
    if (mouseDown_ || choice_.IsOpen()) return;
    const KeyBinding* binding = keys_.For(sym);
    if (binding == nullptr) return;
    if (const std::string why = PressForKey(engine, *binding); !why.empty())
        Log::Info("key " + std::string(SDL_GetKeyName(sym)) + " does nothing now: " + why);
}

void SdlWindow::ScreenshotKey() {
    const auto stamp = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char name[64];
    std::strftime(name, sizeof name, "vpoker-%Y%m%d-%H%M%S.png", std::localtime(&stamp));
    const std::filesystem::path dir =
        options_.screenshotKeyFolder.empty() ? "." : options_.screenshotKeyFolder;
    pendingScreenshots_.push_back((dir / name).string());
}

namespace {

// The sizes the window's own text layout sets texts at, at its current scale.
class WindowTextMeasure final : public TextMeasure {
  public:
    WindowTextMeasure(SceneRenderer& scene, const Viewport& viewport)
        : scene_(scene), viewport_(viewport) {}
    float DrawnFontSize(const Element& text) const override {
        return scene_.DrawnFontSize(text, viewport_.scale);
    }

  private:
    SceneRenderer& scene_;
    const Viewport& viewport_;
};

}  // namespace

std::unique_ptr<TextMeasure> SdlWindow::MakeTextMeasure() {
    return std::make_unique<WindowTextMeasure>(*scene_, viewport_);
}

void SdlWindow::Draw(const Engine& engine) {
    // Nobody sees a hidden or minimised window: it is drawn again when it shows (every window
    // event asks for a redraw).
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    if ((flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0 && pendingScreenshots_.empty()) {
        skipped_ = true;
        return;
    }
    DrawFrame(engine);
}

void SdlWindow::DrawFrame(const Engine& engine) {
    redraw_ = false;
    skipped_ = false;
    const Element* pressed = nullptr;
    if (!pressedPath_.empty() && mouseDown_) pressed = engine.Find(pressedPath_);
    scene_->SetPressed(pressed);
    scene_->Draw(engine, viewport_, Time::UnscaledElapsed());
    if (choice_.IsOpen()) choice_.Draw(engine, *scene_);
}

bool SdlWindow::SaveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels,
                             s->pitch) != 0) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    return SavePng(s.get(), path, error);
}

void SdlWindow::Present() {
    if (skipped_) return;
    // The back buffer is only defined before it is shown: screenshots are taken here.
    for (const std::string& path : pendingScreenshots_) {
        std::string error;
        if (SaveScreenshot(path, error)) {
            // What the player asked for: said on the console, not only in the log.
            std::printf("screenshot written to %s\n", path.c_str());
            std::fflush(stdout);
            Log::Info("screenshot written to " + path);
        } else {
            Log::Error("screenshot: " + error);
        }
    }
    pendingScreenshots_.clear();
    SDL_RenderPresent(renderer_.get());
    ++framesPresented_;
}

// --- scripted input ---

std::string SdlWindow::SetScript(const nlohmann::json& steps) {
    if (std::string why = ScriptProblem(steps); !why.empty()) return why;
    script_.clear();
    for (const nlohmann::json& json : steps) {
        std::string problem, description;
        script_.push_back(*ParseScriptStep(json, problem, description));
    }
    scriptAt_ = 0;
    scriptWaitUntil_ = 0;
    scriptFramesLeft_ = 0;
    return {};
}

namespace {

// A key of a script by its SDL name; "enter" (the list key's name) is Return.
SDL_Keycode ScriptKey(const std::string& name) {
    return name == "enter" ? SDLK_RETURN : SDL_GetKeyFromName(name.c_str());
}

}  // namespace

std::string SdlWindow::ScriptProblem(const nlohmann::json& steps) {
    if (std::string why = vp::ScriptProblem(steps); !why.empty()) return why;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string problem, description;
        const auto step = ParseScriptStep(steps[i], problem, description);
        if (step->kind == ScriptStep::Kind::Key && ScriptKey(step->text) == SDLK_UNKNOWN)
            return "step " + std::to_string(i + 1) +
                   ": \"key\" takes a key name such as \"space\", \"1\" or \"m\"";
    }
    return {};
}

bool SdlWindow::PushPointer(Engine& engine, const ScriptStep* step, Uint32 type) {
    Vec2 p{};
    if (step != nullptr && step->point) {
        p = *step->point;
    } else if (step != nullptr) {
        const Element* e = engine.Find(step->text);
        if (e == nullptr || !e->ActiveInHierarchy()) {
            Log::Error("input script: no element \"" + step->text + "\" shown on screen \"" +
                       engine.CurrentScreenName() + "\"");
            return false;
        }
        p = e->WorldRect().Center();
    } else if (scriptPointer_) {
        p = *scriptPointer_;
    }
    scriptPointer_ = p;
    SDL_Event ev{};
    const int x = static_cast<int>(std::lround(viewport_.PixelX(p.x) / viewport_.pixelsPerPoint));
    const int y = static_cast<int>(std::lround(viewport_.PixelY(p.y) / viewport_.pixelsPerPoint));
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.windowID = SDL_GetWindowID(window_.get());
        ev.motion.state = mouseDown_ ? SDL_BUTTON_LMASK : 0;
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.windowID = SDL_GetWindowID(window_.get());
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = x;
        ev.button.y = y;
    }
    SDL_PushEvent(&ev);
    return true;
}

void SdlWindow::PushKey(SDL_Keycode key, bool down, bool up) {
    SDL_Event ev{};
    ev.key.windowID = SDL_GetWindowID(window_.get());
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (down) {
        ev.type = SDL_KEYDOWN;
        ev.key.state = SDL_PRESSED;
        SDL_PushEvent(&ev);
    }
    if (up) {
        ev.type = SDL_KEYUP;
        ev.key.state = SDL_RELEASED;
        SDL_PushEvent(&ev);
    }
}

// A choice made from the list, as the headless runner makes it: by the option's text, or by its
// index when no option has that text.
std::string SdlWindow::ChooseOption(Engine& engine, const ScriptStep& step) {
    Element* e = engine.Find(step.text);
    if (e == nullptr || !e->ActiveInHierarchy())
        return "no choice list \"" + step.text + "\" shown";
    if (e->Kind() != ElementKind::ChoiceList || !e->Interactable())
        return "\"" + step.text + "\" is not a choice list that takes a choice";
    int index = -1;
    if (step.option.is_string()) {
        const auto& options = e->Options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i] == step.option.get<std::string>()) index = static_cast<int>(i);
    } else {
        index = step.option.get<int>();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= e->Options().size())
        return "\"" + step.text + "\" has no option " + step.option.dump();
    e->SetValue(index);
    return {};
}

void SdlWindow::RunScript(Engine& engine) {
    const double now = Now();
    if (scriptFramesLeft_ > 0) {
        --scriptFramesLeft_;
        return;
    }
    while (scriptAt_ < script_.size() && now >= scriptWaitUntil_) {
        const std::size_t index = scriptAt_++;
        const ScriptStep& s = script_[index];
        auto failed = [&](const std::string& why) {
            Log::Error("input script step " + std::to_string(index + 1) + " (" + s.action +
                       "): " + why);
        };
        using Kind = ScriptStep::Kind;
        switch (s.kind) {
            case Kind::Wait:
                scriptWaitUntil_ = now + s.seconds;
                break;
            case Kind::Frames:
                scriptFramesLeft_ = s.frames;
                break;
            case Kind::Screen:
                engine.LoadScreen(s.text);
                break;
            case Kind::Press:
                // A tap: down and up on the spot.
                if (PushPointer(engine, &s, SDL_MOUSEBUTTONDOWN))
                    PushPointer(engine, nullptr, SDL_MOUSEBUTTONUP);
                break;
            case Kind::Touch:
                // The finger lands, or slides on while it is down.
                PushPointer(engine, &s, mouseDown_ ? SDL_MOUSEMOTION : SDL_MOUSEBUTTONDOWN);
                break;
            case Kind::Release:
                PushPointer(engine, nullptr, SDL_MOUSEBUTTONUP);
                break;
            case Kind::Choose:
                if (std::string why = ChooseOption(engine, s); !why.empty()) failed(why);
                break;
            case Kind::Back:
                PushKey(SDLK_ESCAPE, s.text != "release", s.text != "hold");
                break;
            case Kind::Expect:
                if (std::string why = CheckExpectation(engine, s.expect); !why.empty()) failed(why);
                break;
            case Kind::Until:
                // Checked again each frame until it holds or its time is up.
                if (std::string why = CheckExpectation(engine, s.expect); !why.empty()) {
                    if (scriptUntilSince_ < 0) scriptUntilSince_ = now;
                    if (now - scriptUntilSince_ < s.seconds) {
                        --scriptAt_;
                        return;
                    }
                    failed(why);
                }
                scriptUntilSince_ = -1;
                break;
            case Kind::Wheel:
                Input::Wheel(s.notches);
                break;
            case Kind::Type:
                Input::TextTyped(s.text);
                break;
            case Kind::Key:
                PushKey(ScriptKey(s.text), true, true);
                break;
            case Kind::Screenshot:
                pendingScreenshots_.push_back(s.text);
                break;
            case Kind::Quit: {
                SDL_Event ev{};
                ev.type = SDL_QUIT;
                SDL_PushEvent(&ev);
                break;
            }
        }
        // Input steps each take a frame of their own, as a hand would; waits, checks and
        // screenshots take none.
        if (s.kind == Kind::Frames) break;
        if (s.kind != Kind::Wait && s.kind != Kind::Screenshot && s.kind != Kind::Expect &&
            s.kind != Kind::Until)
            break;
    }
}

}  // namespace vp::sdl
