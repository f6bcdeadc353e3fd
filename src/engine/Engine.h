#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Element.h"
#include "engine/EngineContext.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/TextMeasure.h"

namespace vp {

class Engine;
struct FrameState;

// What a window (or any real platform) provides to the frame loop.
//
// A backend that can rest says so through the last three calls: the loop then draws only when
// the picture changes (or animates) and, while nothing happens, waits for the platform's
// events instead of stepping at the full frame rate. The defaults draw and step every frame.
class Backend {
  public:
    virtual ~Backend() = default;
    // Feeds the platform's events into Input (pointer in layout units, back key) and reports
    // focus changes through Engine::SetFocus. False when the app is asked to quit.
    virtual bool PumpEvents(Engine& engine) = 0;
    // Draws the current screen, then the surviving objects (Engine::ForEachVisible).
    virtual void Draw(const Engine& engine) = 0;
    virtual void Present() = 0;
    // A monotonic clock in seconds, and a sleep.
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;

    // Whether the next frame must be drawn even if the scene is the same as last drawn (the
    // window was resized or uncovered, a control is held down, a list is open, ...).
    virtual bool NeedsRedraw() { return true; }
    // Seconds until the backend itself has something timed to do (scripted input, a timed
    // quit, pictures to make); 0 for every frame, infinity for nothing.
    virtual double SecondsToNextWakeUp() { return 0.0; }
    // Waits up to this long, returning early when an event arrives (the default sleeps).
    virtual void WaitForEvents(double seconds) { Sleep(seconds); }
};

// The running game: the current screen, the surviving objects, the routines and the frame
// loop. An engine runs in a context of its own (EngineContext: the clocks, input, the store,
// the log, the services), which is current while the engine steps, loads screens or runs
// component code; at most one engine runs in a context at a time, and several engines, each in
// its own context, can live side by side. Engine::Current() is the engine of the current
// context.
//
// A frame (Step): time advances and the back key is latched; Start for newly active
// components; queued pointer input is routed (enter/exit/down/up/click, handlers); Update; the
// routine step; LateUpdate; then the end of the frame: pending destroys, and a requested
// screen load.
class Engine {
  public:
    // Runs in the current context (made by EngineContext::Make, or the default one), which
    // it keeps alive. Throws std::logic_error when an engine already runs there.
    Engine();
    // Runs in this context, which it keeps alive.
    explicit Engine(std::shared_ptr<EngineContext> context);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the current context, nullptr when none runs there.
    static Engine* Current();
    // Throws std::logic_error when no engine runs in the current context.
    static Engine& Get();

    EngineContext& Context() const { return *context_; }
    const std::shared_ptr<EngineContext>& SharedContext() const { return context_; }
    // The frame clock and input of this engine, made with it (Time and Input read them).
    FrameState& Frame() { return *frame_; }

    // --- screens ---
    // The screen the app starts on ("startScreen" unless set).
    const std::string& FirstScreen() const { return firstScreen_; }
    void SetFirstScreen(std::string name) { firstScreen_ = std::move(name); }
    // Replaces the current screen at the end of this frame (the last request wins).
    void LoadScreen(std::string name);
    // Replaces the current screen now (start-up, tools, tests): the old screen's components
    // get OnDestroy, the new one's Awake.
    void LoadScreenNow(std::string_view name);
    // Installs an already built screen now, as LoadScreenNow does.
    void SetScreen(std::unique_ptr<Screen> screen);
    Screen* CurrentScreen() { return screen_.get(); }
    const Screen* CurrentScreen() const { return screen_.get(); }
    std::string CurrentScreenName() const;
    bool ScreenLoadPending() const { return !pendingScreen_.empty(); }
    // The parent of the objects that outlive screen loads.
    Element& Surviving() { return *surviving_; }
    const Element& Surviving() const { return *surviving_; }
    // A name or path in the current screen, then among the surviving objects.
    Element* Find(std::string_view nameOrPath) const;

    // --- frames ---
    // One frame of the given real duration.
    void Step(double unscaledDelta);
    // The window loop: pumps, steps, draws and presents at the target frame rate until the
    // backend reports a quit or Quit is called (before or during the loop). Returns 0.
    //
    // A frame is drawn when the scene's fingerprint differs from the one last drawn, when the
    // backend asks, and while something animates by time alone (an element with an animation
    // flag) at kAnimationFramesPerSecond. While the scene has not changed for kBusySeconds,
    // the loop rests: it waits for events up to the next routine's wake-up, the backend's own,
    // the next animation frame or kIdleStepSeconds (the components' Update still runs that
    // often: clocks and countdowns they read move on), whichever comes first. Game time is
    // the real time that passed either way, so a routine waiting N seconds wakes on time.
    int Run(Backend& backend);
    static constexpr double kIdleStepSeconds = 0.1;
    static constexpr double kBusySeconds = 0.25;
    static constexpr int kAnimationFramesPerSecond = 30;

    // Everything the drawing reads from the visible elements (their tree, kinds, geometry,
    // looks, texts, states and flags), folded into one number: equal fingerprints draw the
    // same picture at the same window size, but for animation flags, which draw with time.
    std::uint64_t SceneFingerprint() const;
    // Whether a visible element has an animation flag set.
    bool SceneAnimates() const;
    // Real seconds until the earliest routine is due: 0 when one waits for the next frame or
    // a condition, infinity when none waits (or game time stands still for all that wait).
    double SecondsToNextRoutine() const;
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Tells every component (OnApplicationFocus) that the app gained or lost focus.
    void SetFocus(bool hasFocus);
    // Visible elements in drawing order (screen, then surviving objects; parents before
    // children, earlier siblings first).
    template <class Fn>
    void ForEachVisible(Fn&& fn) const {
        if (screen_) VisitVisible(screen_->Root(), fn);
        VisitVisible(*surviving_, fn);
    }
    // The topmost visible element that catches the pointer at this layout point, or nullptr.
    Element* HitTest(Vec2 point) const;
    // Whether a visible element takes the back key from the rest (Element::TakesBackKey).
    bool BackKeyTaken() const;

    // --- audio ---
    AudioBackend& Audio() { return *audio_; }
    void SetAudio(std::unique_ptr<AudioBackend> audio);

    // --- text ---
    // How large texts are drawn: the window's measure while it draws, else the fixed one.
    const TextMeasure& Text() const { return *textMeasure_; }
    // nullptr puts the fixed measure back.
    void SetTextMeasure(std::unique_ptr<TextMeasure> measure);

    // --- engine bookkeeping (elements and components call these) ---
    void RequestDestroy(Element& element);
    void RequestDestroy(Component& component);
    void AwakeTree(Element& root);
    void RunAwake(Component& component);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component& owner);
    void StopRoutinesBelow(Element& element);
    std::size_t RunningRoutineCount() const;
    void InvokeBindings(Element& source, const std::vector<HandlerBinding>& bindings,
                        const nlohmann::json& value);
    void ForgetElement(const Element& element);
    void ForgetComponent(const Component& component);
    // Runs fn, logging an exception that escapes it as an error naming the step and component.
    // Runs one step of a component; false when it threw (the error is logged).
    template <class Fn>
    static bool Guard(Component& component, const char* step, Fn&& fn);
    static void LogStepError(Component& component, const char* step, const char* what);

  private:
    template <class Fn>
    static void VisitVisible(const Element& e, Fn& fn) {
        if (!e.ActiveSelf()) return;
        fn(e);
        for (std::size_t i = 0; i < e.ChildCount(); ++i) VisitVisible(e.Child(i), fn);
    }
    void CollectActive(Element& e, std::vector<Component*>& out);
    void RouteInput();
    void RoutePointer(const PointerInput& input);
    void SetHovered(Element* hit, const PointerEvent& ev);
    void RunRoutines();
    void EndOfFrame();
    void DestroyPending();
    void DestroyNow(Element& element);
    void DestroyComponents(Element& element);
    void ReportRoutineError(detail::RoutineState& state);
    void ResumeRoutine(detail::RoutineState& state);
    void FinishRoutine(detail::RoutineState& state);
    void StopState(detail::RoutineState& state);
    void VerifyBindings(Screen& screen);

    // First, so that it outlives everything the engine holds.
    std::shared_ptr<EngineContext> context_;
    std::unique_ptr<FrameState> frame_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Element> surviving_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<TextMeasure> textMeasure_;
    std::string firstScreen_ = "startScreen";
    std::string pendingScreen_;
    bool quitRequested_ = false;
    bool inStep_ = false;
    // A screen loaded at the end of this frame, whose components have not started yet.
    bool screenUnstarted_ = false;

    std::vector<Element*> destroyElements_;
    std::vector<Component*> destroyComponents_;
    std::vector<Component*> stepList_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;

    // Pointer routing: what the finger is on and what it pressed.
    bool pointerDown_ = false;
    Element* pressTarget_ = nullptr;
    std::vector<Element*> hovered_;
};

template <class Fn>
bool Engine::Guard(Component& component, const char* step, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        LogStepError(component, step, e.what());
    } catch (...) {
        LogStepError(component, step, "unknown exception");
    }
    return false;
}

}  // namespace vp
