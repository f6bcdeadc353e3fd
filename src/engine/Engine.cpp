/*
 * Runs a scene of elements and components frame by frame. Two trees live side by side: one belongs
 * to the loaded screen and goes when another screen replaces it, the other holds the surviving
 * objects and lasts as long as the engine. Step takes both through start, pointer input, update,
 * routines and late update, and leaves destroys and requested screen loads to the end of the
 * frame, so that the raw pointers gathered for a frame stay usable. Run puts a window loop around
 * Step that draws when the scene's fingerprint changes and rests while nothing happens. Calls into
 * components go through Guard.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/FrameState.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace vp {

namespace {

// lock() gives null when no shared_ptr owns the current context. The engine needs shared
// ownership, because it still uses the context at the end of its own destructor.
std::shared_ptr<EngineContext> CurrentShared() {
    std::shared_ptr<EngineContext> context = EngineContext::Current().weak_from_this().lock();
    if (!context) throw std::logic_error("an engine needs a context made by EngineContext::Make");
    return context;
}

// Waits that end on a frame boundary compare against sums of frame durations; this keeps a
// wait of exactly six 1/60 s frames from slipping to the seventh.
constexpr double kTimeEpsilon = 1e-9;

// The largest frame the window loop feeds in (a stall in the debugger or a dragged window
// must not fast-forward every wait at once).
constexpr double kMaxFrameSeconds = 0.25;

std::unique_ptr<Element> MakeRoot(std::string name) {
    auto root = std::make_unique<Element>(std::move(name));
    root->rect.anchorMin = {0.0f, 0.0f};
    root->rect.anchorMax = {1.0f, 1.0f};
    root->rect.sizeDelta = {0.0f, 0.0f};
    return root;
}

// Parents come before their children, and hidden elements are included, unlike in CollectActive.
// Callers loop over the finished list, so a callback may add components without disturbing the
// walk.
void CollectComponents(Element& e, std::vector<Component*>& out) {
    for (std::size_t i = 0; i < e.ComponentCount(); ++i) out.push_back(&e.ComponentAt(i));
    for (std::size_t i = 0; i < e.ChildCount(); ++i) CollectComponents(e.Child(i), out);
}

bool IsClickable(const Element& e) {
    return e.Kind() == ElementKind::Button || e.Kind() == ElementKind::Toggle ||
           e.Kind() == ElementKind::ChoiceList;
}

// What a press lands on: the nearest button, toggle or choice list at or above the hit
// element (a button's label passes the press to its button), else the hit element.
Element* PressTargetFor(Element* hit) {
    for (Element* e = hit; e != nullptr; e = e->Parent())
        if (IsClickable(*e)) return e;
    // Keeps presses working on plain elements whose components listen for pointer events; null
    // stays null when nothing was hit.
    return hit;
}

}  // namespace

Engine::Engine() : Engine(CurrentShared()) {}

Engine::Engine(std::shared_ptr<EngineContext> context)
    : context_(std::move(context)),
      frame_(std::make_unique<FrameState>()),
      surviving_(MakeRoot("Surviving")),
      audio_(std::make_unique<SilentAudio>()),
      textMeasure_(std::make_unique<TextMeasure>()) {
    if (!context_) throw std::logic_error("an engine needs a context");
    if (context_->engine_ != nullptr)
        throw std::logic_error("an engine already runs in this context");
    // Set after the checks, so a refused engine leaves the context's pointer as it was.
    context_->engine_ = this;
}

Engine::~Engine() {
    EngineContext::Scope here(*context_);
    // Every component hears OnDestroy while the whole scene still stands; then the routines
    // end and the trees go.
    std::vector<Component*> all;
    if (screen_) CollectComponents(screen_->Root(), all);
    CollectComponents(*surviving_, all);
    for (Component* c : all) {
        // A component that never got as far as Awake has nothing to undo and hears no OnDestroy.
        if (c->awoken) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // Coroutine frames are destroyed while their owners still exist, since locals inside them may
    // refer to components or elements.
    for (auto& state : routines_) StopState(*state);
    routines_.clear();
    destroyElements_.clear();
    destroyComponents_.clear();
    screen_.reset();
    surviving_.reset();
    audio_.reset();
    // Reset last, after the trees and the audio are gone, so the context names this engine for as
    // long as parts of it are being destroyed.
    context_->engine_ = nullptr;
}

// Uses the running engine's own state, and falls back to one held by the context so that callers
// get a state even without an engine.
FrameState& CurrentFrameState() {
    EngineContext& context = EngineContext::Current();
    if (Engine* engine = context.RunningEngine()) return engine->Frame();
    return context.Get<FrameState>();
}

Engine* Engine::Current() {
    return EngineContext::Current().RunningEngine();
}

Engine& Engine::Get() {
    Engine* engine = Current();
    if (engine == nullptr) throw std::logic_error("no engine is running");
    return *engine;
}

// --- screens ---

void Engine::LoadScreen(std::string name) {
    // Only the name is kept until EndOfFrame. A second request in the same frame replaces the
    // first, so just the last one is loaded.
    pendingScreen_ = std::move(name);
}

void Engine::LoadScreenNow(std::string_view name) {
    EngineContext::Scope here(*context_);
    if (inStep_) {
        // Tearing the screen down under the components being stepped would leave them
        // dangling: the load waits for the end of this frame.
        LoadScreen(std::string(name));
        return;
    }
    // The loader finishes before SetScreen is entered, so if it throws, the old screen is still in
    // place.
    SetScreen(ScreenLoader::Load(name));
}

// Replaces the screen in a fixed order: the old components hear OnDestroy in an intact tree, their
// routines stop, pointers into the tree are dropped, and only then is it freed. Passing null
// leaves just the surviving objects. It must not run while Step is walking components, which is
// why LoadScreenNow defers to EndOfFrame.
void Engine::SetScreen(std::unique_ptr<Screen> screen) {
    EngineContext::Scope here(*context_);
    if (screen_) {
        std::vector<Component*> old;
        CollectComponents(screen_->Root(), old);
        for (Component* c : old) {
            if (c->awoken) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        // Has to come before the tree is freed, because the search reads each owner's element.
        StopRoutinesBelow(screen_->Root());
        Element& oldRoot = screen_->Root();
        // Pending destroys inside the old tree go with it. Both filters follow the stored
        // pointers, so they must run before the reset; requests for surviving objects stay queued.
        std::erase_if(destroyElements_, [&](Element* e) { return e->IsChildOf(oldRoot); });
        std::erase_if(destroyComponents_,
                      [&](Component* c) { return c->element().IsChildOf(oldRoot); });
        screen_.reset();
    }
    // These hold raw element pointers that may lead into the old tree. Dropping the press also
    // means that a press begun on one screen cannot become a click on the next.
    pointerDown_ = false;
    pressTarget_ = nullptr;
    hovered_.clear();
    screen_ = std::move(screen);
    if (!screen_) return;
    // Set before any Awake runs, so that components can already reach their screen from there.
    screen_->Root().SetOwnerScreen(screen_.get());
    AwakeTree(screen_->Root());
    // Checked after Awake, so that components added during Awake count as handler owners.
    VerifyBindings(*screen_);
}

std::string Engine::CurrentScreenName() const {
    return screen_ ? screen_->Name() : std::string();
}

// The search starts at the screen's root, and at the surviving root only while no screen is
// loaded.
Element* Engine::Find(std::string_view nameOrPath) const {
    if (screen_) return screen_->Root().FindInScreen(nameOrPath);
    return surviving_->FindInScreen(nameOrPath);
}

// --- frames ---

void Engine::CollectActive(Element& e, std::vector<Component*>& out) {
    // One hidden element leaves out its whole subtree. Disabled components are still collected;
    // Step checks them again in each phase.
    if (!e.ActiveSelf()) return;
    for (std::size_t i = 0; i < e.ComponentCount(); ++i) out.push_back(&e.ComponentAt(i));
    for (std::size_t i = 0; i < e.ChildCount(); ++i) CollectActive(e.Child(i), out);
}

void Engine::Step(double unscaledDelta) {
    EngineContext::Scope here(*context_);
    // From here until EndOfFrame clears it, LoadScreenNow turns into a deferred load.
    inStep_ = true;
    // A screen loaded at the end of the last frame gets its starts in this one, so Run may draw it
    // again afterwards.
    screenUnstarted_ = false;
    Time::BeginFrame(unscaledDelta);
    // Whether the back key is taken is decided from the tree as it stands before any component
    // runs in this frame.
    Input::BeginFrame(BackKeyTaken());
    // Audio never runs backwards, even when the caller passes a negative delta.
    audio_->Advance(std::max(0.0, unscaledDelta));

    stepList_.clear();
    if (screen_) CollectActive(screen_->Root(), stepList_);
    // Added second, so in each phase the screen's components run before the surviving ones.
    CollectActive(*surviving_, stepList_);
    // The list is fixed for the frame: components made during it start in the next one.
    const std::vector<Component*> frame = stepList_;
    for (Component* c : frame) {
        // Asked again here because an earlier Start may have hidden or disabled this one. It then
        // stays unstarted and is tried again in a later frame.
        if (!c->IsActiveAndEnabled() || c->started) continue;
        // Set before the call, so a Start that fails is not repeated each frame.
        c->started = true;
        // Its references are bound first, so that Start finds them made.
        if (!Guard(*c, "Start", [&] {
                c->BindReferences();
                c->Start();
            })) {
            // It may hold none of what it needs: stepping it on would act on nothing.
            c->startFailed = true;
            // Being disabled keeps it out of the later phases; startFailed additionally makes
            // InvokeBindings refuse to call its handlers.
            c->SetEnabled(false);
            Log::Error(c->Describe() + " is switched off: its start failed");
        }
    }
    // Input after Start, so that the handlers a press reaches have resolved their elements.
    RouteInput();
    for (Component* c : frame)
        if (c->started && c->IsActiveAndEnabled()) Guard(*c, "Update", [&] { c->Update(); });
    // Placed between the two update passes, so LateUpdate sees what both Update and the routines
    // changed in this frame.
    RunRoutines();
    for (Component* c : frame)
        if (c->started && c->IsActiveAndEnabled())
            Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
    stepList_.clear();
    EndOfFrame();
}

// Loops until a quit is requested or the backend's event pump returns false. Each round steps the
// engine, draws if needed, and then waits in two parts: to the end of the frame, and longer when
// the scene has been still for a while.
int Engine::Run(Backend& backend) {
    EngineContext::Scope here(*context_);
    constexpr double kNever = std::numeric_limits<double>::infinity();
    constexpr double kAnimationFrame = 1.0 / kAnimationFramesPerSecond;
    double last = backend.Now();
    bool drawnOnce = false;
    std::uint64_t drawn = 0;
    double changedAt = last;
    // Makes the time since the last drawing infinite, so the animation test passes before anything
    // has been drawn, whatever the clock shows.
    double drawnAt = -kNever;
    while (!quitRequested_) {
        if (!backend.PumpEvents(*this)) break;
        const double now = backend.Now();
        // After a stall of 3 s the engine steps 0.25 s, and the other 2.75 s are dropped because
        // last then moves to the real time.
        Step(std::clamp(now - last, 0.0, kMaxFrameSeconds));
        last = now;
        bool animates = false;
        // A screen loaded in this frame is drawn once its components have started and set
        // their texts, in the next frame; until then the window keeps the last picture.
        if (!screenUnstarted_) {
            const std::uint64_t fingerprint = SceneFingerprint();
            animates = SceneAnimates();
            const bool changed = !drawnOnce || fingerprint != drawn;
            // Only a changed picture restarts the busy period. Redraws for animation or for the
            // backend do not, so an animated but otherwise still scene can rest between its
            // frames.
            if (changed) changedAt = now;
            // The millisecond of slack lets an animation frame be drawn when the loop wakes
            // slightly early, instead of missing it and waiting another round.
            if (changed || backend.NeedsRedraw() ||
                (animates && now - drawnAt >= kAnimationFrame - 1e-3)) {
                backend.Draw(*this);
                backend.Present();
                drawnOnce = true;
                drawn = fingerprint;
                drawnAt = now;
            }
        } else {
            // Counts as a change, so the loop does not go to rest before the new screen has been
            // started and drawn.
            changedAt = now;
        }
        const int fps = Time::TargetFrameRate();
        // At 60 frames per second the frame ends about 16.7 ms after now. A target of zero or
        // below means no pacing, and the frame ends at once.
        const double frameEnd = fps > 0 ? now + 1.0 / fps : now;
        double wakeAt = frameEnd;
        // Rest is allowed only after kBusySeconds without a change and with no screen waiting to
        // be loaded, which needs the next step promptly.
        if (now - changedAt >= kBusySeconds && !ScreenLoadPending()) {
            // The nearest deadline wins: the longest idle step, the next routine due, or the
            // backend's own wake-up. A routine that needs every frame gives 0, and the loop keeps
            // its normal pace.
            double rest =
                std::min({kIdleStepSeconds, SecondsToNextRoutine(), backend.SecondsToNextWakeUp()});
            // This can turn negative when an animation frame is already overdue; the max with
            // frameEnd below absorbs that.
            if (animates) rest = std::min(rest, drawnAt + kAnimationFrame - now);
            wakeAt = std::max(frameEnd, now + rest);
        }
        // The first wait holds the frame rate and the second covers the extra rest. Both read the
        // clock afresh, so time spent stepping and drawing is taken off.
        if (const double left = frameEnd - backend.Now(); left > 0.0) backend.Sleep(left);
        if (const double left = wakeAt - backend.Now(); left > 0.0) backend.WaitForEvents(left);
    }
    // The request is used up here, so a later Run does not end at once.
    quitRequested_ = false;
    return 0;
}

namespace {

// FNV-1a over the bytes of what is drawn.
class Fingerprint {
  public:
    // Each byte is mixed in with xor before the multiplication, so order matters. The product
    // wraps at 64 bits, which is well defined for unsigned values.
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the object's raw bytes, so a type with padding must not be passed in. Values that
        // compare equal but differ in bits, such as 0.0 and -0.0, count as a change and cost one
        // extra drawing.
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Bytes(raw, sizeof(T));
    }
    void Text(const std::string& s) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    std::uint64_t Get() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Folds an element and its visible descendants in a fixed order. Run redraws on the strength of
// this value, so a new property that affects the picture must be added here, or changing it alone
// will not cause a drawing.
void FoldElement(const Element& e, Fingerprint& f) {
    // Folded before the early return, so that hiding or showing an element changes the result by
    // itself.
    f.Value(e.ActiveSelf());
    if (!e.ActiveSelf()) return;  // nothing below a hidden element is drawn
    f.Value(static_cast<int>(e.Kind()));
    const RectGeometry& r = e.rect;
    for (const Vec2 v :
         {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, r.scale}) {
        f.Value(v.x);
        f.Value(v.y);
    }
    f.Value(r.rotation);
    const Color c = e.GetColor();
    for (const float x : {c.r, c.g, c.b, c.a}) f.Value(x);
    f.Text(e.Text());
    f.Text(e.Picture());
    f.Value(e.FontSize());
    f.Text(e.Alignment());
    f.Value(e.Interactable());
    f.Value(e.IsOn());
    f.Value(e.Value());
    // The counts of options, flags and children are folded ahead of their entries, so that one
    // list cannot be mistaken for the start of the next.
    f.Value(e.Options().size());
    for (const std::string& o : e.Options()) f.Text(o);
    f.Value(e.Flags().size());
    for (const auto& [name, on] : e.Flags()) {
        f.Text(name);
        f.Value(on);
    }
    f.Value(e.ChildCount());
    for (std::size_t i = 0; i < e.ChildCount(); ++i) FoldElement(e.Child(i), f);
}

bool AnyFlagSet(const Element& e) {
    for (const auto& flag : e.Flags())
        if (flag.second) return true;
    return false;
}

}  // namespace

std::uint64_t Engine::SceneFingerprint() const {
    Fingerprint f;
    // Tells having no screen apart from having one.
    f.Value(screen_ != nullptr);
    if (screen_) FoldElement(screen_->Root(), f);
    FoldElement(*surviving_, f);
    return f.Get();
}

// A visible element with at least one set flag counts as animated, which makes Run redraw at the
// animation rate even when the fingerprint stays the same.
bool Engine::SceneAnimates() const {
    bool animates = false;
    ForEachVisible([&](const Element& e) { animates = animates || AnyFlagSet(e); });
    return animates;
}

// Gives the real seconds until a routine may need a step: 0 when one needs the very next frame,
// infinity when none is waiting for a time that will come.
double Engine::SecondsToNextRoutine() const {
    using WaitKind = detail::RoutineState::WaitKind;
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& state : routines_) {
        if (state->done) continue;
        switch (state->wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
            // A condition can only be found true by asking it each frame, so it allows no rest.
            case WaitKind::Until:
                return 0.0;
            case WaitKind::GameSeconds: {
                const double left = state->resumeAt - Time::Elapsed();
                // Uses the same tolerance as RunRoutines, so a wait that would be resumed now is
                // not slept on.
                if (left <= kTimeEpsilon) return 0.0;
                // Converts game time to real time: 1 s left at a time scale of 0.5 takes 2 s. At
                // scale 0 the wait does not advance, so it sets no deadline.
                if (Time::TimeScale() > 0.0f) soonest = std::min(soonest, left / Time::TimeScale());
                break;
            }
            case WaitKind::UnscaledSeconds:
                soonest =
                    std::min(soonest, std::max(0.0, state->resumeAt - Time::UnscaledElapsed()));
                break;
        }
    }
    return soonest;
}

// Hidden, disabled and unstarted components are told as well. The destroy flag is read just before
// each call, so a component that an earlier handler asked to destroy is skipped.
void Engine::SetFocus(bool hasFocus) {
    EngineContext::Scope here(*context_);
    std::vector<Component*> all;
    if (screen_) CollectComponents(screen_->Root(), all);
    CollectComponents(*surviving_, all);
    for (Component* c : all)
        if (!c->destroyPending)
            Guard(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(hasFocus); });
}

namespace {

// Visits parents before children and lets each later hit overwrite the earlier one, which matches
// drawing order. Children are tested even when the point is outside their parent, so a child that
// sticks out can still be hit.
void HitVisit(const Element& e, Vec2 point, Element*& best) {
    if (!e.ActiveSelf()) return;
    if (e.BlocksPointer() && e.ContainsPoint(point)) best = const_cast<Element*>(&e);
    for (std::size_t i = 0; i < e.ChildCount(); ++i) HitVisit(e.Child(i), point, best);
}

}  // namespace

namespace {

bool AnyTakesBackKey(const Element& e) {
    if (!e.ActiveSelf()) return false;
    if (e.TakesBackKey()) return true;
    for (std::size_t i = 0; i < e.ChildCount(); ++i)
        if (AnyTakesBackKey(e.Child(i))) return true;
    return false;
}

}  // namespace

bool Engine::BackKeyTaken() const {
    return (screen_ && AnyTakesBackKey(screen_->Root())) || AnyTakesBackKey(*surviving_);
}

Element* Engine::HitTest(Vec2 point) const {
    // Drawing order: the last element drawn under the point is on top.
    Element* best = nullptr;
    if (screen_) HitVisit(screen_->Root(), point, best);
    // Visited after the screen, so a surviving element wins over a screen element at the same
    // point.
    HitVisit(*surviving_, point, best);
    return best;
}

// --- input ---

void Engine::RouteInput() {
    for (const PointerInput& input : Input::TakePointerInputs()) RoutePointer(input);
}

// hovered_ holds the hit element and its ancestors up to the root. Only the difference between the
// old and new chains is told: moving from button A to its sibling B exits A and enters B, while
// their shared parent hears nothing.
void Engine::SetHovered(Element* hit, const PointerEvent& ev) {
    std::vector<Element*> chain;
    for (Element* e = hit; e != nullptr; e = e->Parent()) chain.push_back(e);
    const std::vector<Element*> old = hovered_;
    // Replaced before any handler runs, so handlers that lead back into the engine meet the new
    // state.
    hovered_ = chain;
    for (Element* e : old) {
        if (std::find(chain.begin(), chain.end(), e) != chain.end()) continue;
        std::vector<Component*> cs;
        for (std::size_t i = 0; i < e->ComponentCount(); ++i) cs.push_back(&e->ComponentAt(i));
        for (Component* c : cs)
            if (c->started && c->IsActiveAndEnabled())
                Guard(*c, "OnPointerExit", [&] { c->OnPointerExit(ev); });
    }
    // Outermost first, as the pointer crosses into the element.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Element* e = *it;
        if (std::find(old.begin(), old.end(), e) != old.end()) continue;
        std::vector<Component*> cs;
        for (std::size_t i = 0; i < e->ComponentCount(); ++i) cs.push_back(&e->ComponentAt(i));
        for (Component* c : cs)
            if (c->started && c->IsActiveAndEnabled())
                Guard(*c, "OnPointerEnter", [&] { c->OnPointerEnter(ev); });
    }
}

void Engine::RoutePointer(const PointerInput& input) {
    Element* hit = input.target;
    // An input aimed at a hidden element hits nothing. It does not fall back to the position test,
    // which is only for inputs without a target.
    if (hit != nullptr && !hit->ActiveInHierarchy()) hit = nullptr;
    if (input.target == nullptr) hit = HitTest(input.position);
    const PointerEvent ev{input.position};

    // Delivers to the components of this one element, without passing the event on to its parents.
    // The list is copied first because a handler may add components.
    auto send = [&](Element* e, const char* step, auto call) {
        if (e == nullptr) return;
        std::vector<Component*> cs;
        for (std::size_t i = 0; i < e->ComponentCount(); ++i) cs.push_back(&e->ComponentAt(i));
        for (Component* c : cs)
            if (c->started && c->IsActiveAndEnabled()) Guard(*c, step, [&] { call(*c); });
    };

    switch (input.type) {
        case PointerInput::Type::Down:
            pointerDown_ = true;
            // Hover comes first, so an element hears OnPointerEnter before OnPointerDown even when
            // no move came before the press.
            SetHovered(hit, ev);
            pressTarget_ = PressTargetFor(hit);
            send(pressTarget_, "OnPointerDown", [&](Component& c) { c.OnPointerDown(ev); });
            break;
        case PointerInput::Type::Move:
            SetHovered(hit, ev);
            break;
        case PointerInput::Type::Up: {
            // Taken out and cleared before any handler runs, so the press is over whatever the
            // handlers do.
            Element* pressed = pressTarget_;
            pressTarget_ = nullptr;
            pointerDown_ = false;
            if (pressed != nullptr) {
                send(pressed, "OnPointerUp", [&](Component& c) { c.OnPointerUp(ev); });
                // A click is a release over what was pressed.
                const bool over =
                    pressed == PressTargetFor(hit) ||
                    std::find(hovered_.begin(), hovered_.end(), pressed) != hovered_.end();
                // The hover chain includes ancestors, so a release over a child of the pressed
                // element counts too. The activity check is needed because OnPointerUp may have
                // hidden the element.
                if (over && pressed->ActiveInHierarchy()) {
                    send(pressed, "OnPointerClick", [&](Component& c) { c.OnPointerClick(ev); });
                    // The element's own click comes after its components have heard
                    // OnPointerClick.
                    if (IsClickable(*pressed)) pressed->Click();
                }
            }
            // A lifted finger is over nothing; a mouse stays where it is.
            if (input.target != nullptr) SetHovered(nullptr, ev);
            break;
        }
    }
}

// --- routines ---

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    EngineContext::Scope here(*context_);
    if (!routine.Valid()) return {};
    if (!owner.element().ActiveInHierarchy()) {
        Log::Warning("routine of " + owner.Describe() + " not started: its element is hidden");
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &owner;
    // Ownership of the coroutine passes to the state, and FinishRoutine destroys it.
    Routine::Handle h = routine.Release();
    // The promise keeps a plain pointer. The state is allocated on its own, so its address holds
    // when routines_ grows.
    h.promise().state = state.get();
    state->top = h;
    // The top handle is the one destroyed at the end, the leaf the one resumed; at the start they
    // are the same.
    state->leaf = h;
    // Listed before the first resume, so that code inside the routine can already stop it by owner
    // or handle.
    routines_.push_back(state);
    RoutineHandle handle{state};
    // Runs the body up to its first wait before StartRoutine returns, so the routine may already
    // be done when the caller gets the handle.
    ResumeRoutine(*state);
    return handle;
}

void Engine::ResumeRoutine(detail::RoutineState& state) {
    state.running = true;
    // The old wait is cleared before resuming, so it cannot be mistaken for the one the routine
    // sets next.
    state.wait = detail::RoutineState::WaitKind::None;
    state.until = nullptr;
    state.leaf.resume();
    state.running = false;
    if (state.error) ReportRoutineError(state);
    // A stop asked for from inside takes effect here, where the coroutine is no longer running and
    // may be destroyed.
    if (state.done || state.error || state.stopRequested) FinishRoutine(state);
}

// The coroutine must be suspended or finished. Clearing the handles makes a second call harmless,
// and the state itself stays in the list until RunRoutines removes it.
void Engine::FinishRoutine(detail::RoutineState& state) {
    if (state.top) {
        state.top.destroy();
        state.top = {};
        state.leaf = {};
    }
    state.done = true;
    state.until = nullptr;
}

void Engine::StopState(detail::RoutineState& state) {
    if (state.done) return;
    // Destroying a coroutine while it executes is undefined behaviour, so only the request is
    // recorded and ResumeRoutine acts on it.
    if (state.running) {
        // Stopped from inside itself: it ends at its next wait.
        state.stopRequested = true;
        return;
    }
    state.stopRequested = true;
    FinishRoutine(state);
}

void Engine::ReportRoutineError(detail::RoutineState& state) {
    std::string what = "unknown exception";
    try {
        // An exception_ptr can be read only by throwing it again. Anything not derived from
        // std::exception keeps the default text.
        std::rethrow_exception(state.error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    state.error = nullptr;
    if (state.owner != nullptr) {
        LogStepError(*state.owner, "a routine", what.c_str());
    } else {
        Log::Error("a routine failed: " + what);
    }
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    EngineContext::Scope here(*context_);
    const std::uint64_t id = handle.Id();
    if (id == 0) return;
    for (auto& state : routines_)
        if (state->id == id) StopState(*state);
}

void Engine::StopRoutinesOf(const Component& owner) {
    EngineContext::Scope here(*context_);
    for (auto& state : routines_)
        if (state->owner == &owner) StopState(*state);
}

void Engine::StopRoutinesBelow(Element& element) {
    EngineContext::Scope here(*context_);
    // The done test comes before the owner is followed, because the owner of a finished routine
    // may already have been freed.
    for (auto& state : routines_)
        if (state->owner != nullptr && !state->done && state->owner->element().IsChildOf(element))
            StopState(*state);
}

std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

void Engine::RunRoutines() {
    using WaitKind = detail::RoutineState::WaitKind;
    const std::uint64_t frame = Time::FrameCount();
    // Routines started during this step wait for the next frame (their readyFrame says so).
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the shared pointer keeps the state alive however the list changes during the
        // resume.
        const std::shared_ptr<detail::RoutineState> state = routines_[i];
        if (state->done || frame < state->readyFrame) continue;
        bool ready = false;
        switch (state->wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = Time::Elapsed() + kTimeEpsilon >= state->resumeAt;
                break;
            case WaitKind::UnscaledSeconds:
                ready = Time::UnscaledElapsed() + kTimeEpsilon >= state->resumeAt;
                break;
            case WaitKind::Until:
                try {
                    // A wait without a condition counts as met. A condition that throws a standard
                    // exception ends the routine just as an error in its body would.
                    ready = !state->until || state->until();
                } catch (const std::exception& e) {
                    state->error = std::current_exception();
                }
                if (state->error) {
                    ReportRoutineError(*state);
                    FinishRoutine(*state);
                    continue;
                }
                break;
        }
        if (ready) ResumeRoutine(*state);
    }
    // Stopping only marks a state as done; removing it here, after the loop, keeps the indices
    // above valid.
    std::erase_if(routines_, [](const auto& s) { return s->done; });
}

// --- bindings ---

namespace {

// Looks from the start element up through its parents, so the nearest owner wins, and then through
// the whole tree unless upwardsOnly is set. An empty type accepts any component that has the
// handler.
Component* FindHandlerOwner(Element& start, const std::string& type, const std::string& handler,
                            bool upwardsOnly) {
    auto match = [&](Element& e) -> Component* {
        for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
            Component& c = e.ComponentAt(i);
            if ((type.empty() || c.TypeName() == type) && c.HasHandler(handler)) return &c;
        }
        return nullptr;
    };
    for (Element* e = &start; e != nullptr; e = e->Parent())
        if (Component* c = match(*e)) return c;
    if (upwardsOnly) return nullptr;
    Component* found = nullptr;
    start.Root().ForEach([&](Element& e) {
        // The walk goes on to the end, so this test is what keeps the first match.
        if (found == nullptr) found = match(e);
    });
    return found;
}

std::string BindingText(const HandlerBinding& b) {
    return (b.component.empty() ? std::string("?") : b.component) + "." + b.handler;
}

}  // namespace

// Calls each binding's handler in order; one that cannot be resolved is logged and the rest still
// run. A binding that names an element is looked up there and above it only. Without a name the
// search covers the source's tree and then the surviving objects.
void Engine::InvokeBindings(Element& source, const std::vector<HandlerBinding>& bindings,
                            const nlohmann::json& value) {
    EngineContext::Scope here(*context_);
    const std::vector<HandlerBinding> copy = bindings;  // a handler may change the source
    for (const HandlerBinding& b : copy) {
        Element* where = &source;
        if (!b.element.empty()) {
            where = source.FindInScreen(b.element);
            if (where == nullptr) {
                Log::Error("handler " + BindingText(b) + " of " + source.Describe() +
                           ": element '" + b.element + "' not found");
                continue;
            }
        }
        Component* owner = FindHandlerOwner(*where, b.component, b.handler, !b.element.empty());
        if (owner == nullptr && b.element.empty())
            owner = FindHandlerOwner(surviving_->Root(), b.component, b.handler, false);
        if (owner == nullptr) {
            Log::Error("handler " + BindingText(b) + " of " + source.Describe() +
                       " not found: no such component with that handler");
            continue;
        }
        if (owner->startFailed) {
            Log::Error("handler " + BindingText(b) + " of " + source.Describe() +
                       " not called: " + owner->Describe() + " failed to start");
            continue;
        }
        const std::string step = "handler '" + b.handler + "'";
        Guard(*owner, step.c_str(), [&] {
            bool called = false;
            // The binding's own argument takes precedence over the value from the source. Without
            // one, true or false goes to a toggle handler, an integer such as 2 to a choice
            // handler, and anything else calls the handler with null.
            if (b.argument && !b.argument->is_null()) {
                called = owner->CallHandler(b.handler, *b.argument);
            } else if (value.is_boolean()) {
                called = owner->CallToggleHandler(b.handler, value.get<bool>());
            } else if (value.is_number_integer()) {
                called = owner->CallChoiceHandler(b.handler, value.get<int>());
            } else {
                called = owner->CallHandler(b.handler, nullptr);
            }
            if (!called)
                Log::Error("handler " + BindingText(b) + " of " + source.Describe() +
                           " does not take this call");
        });
    }
}

// Repeats the lookup of InvokeBindings when the screen is loaded, so broken bindings show up
// before anyone clicks. The two must resolve owners alike. Problems are logged and recorded on the
// screen but do not stop the load.
void Engine::VerifyBindings(Screen& screen) {
    screen.Root().ForEach([&](Element& e) {
        for (const auto* list : {&e.ClickBindings(), &e.ValueBindings()}) {
            for (const HandlerBinding& b : *list) {
                Element* where = b.element.empty() ? &e : e.FindInScreen(b.element);
                Component* owner =
                    where ? FindHandlerOwner(*where, b.component, b.handler, !b.element.empty())
                          : nullptr;
                if (owner == nullptr && where != nullptr && b.element.empty())
                    owner = FindHandlerOwner(*surviving_, b.component, b.handler, false);
                if (owner != nullptr) continue;
                const std::string problem =
                    screen.SourcePath() + ": " + e.Describe() + " calls " + BindingText(b) +
                    (where == nullptr ? ", but element '" + b.element + "' does not exist"
                                      : ", which no component provides");
                Log::Warning(problem);
                screen.AddProblem(problem);
            }
        }
    });
}

// --- lifetime ---

void Engine::RequestDestroy(Element& element) {
    // The pending mark keeps each element to a single entry in the list.
    if (element.IsDestroyPending()) return;
    // A root is held by its screen or by the engine rather than by a parent, so DestroyNow could
    // not detach it.
    if (element.Parent() == nullptr) {
        Log::Error("cannot destroy " + element.Describe() + ": it is a root element");
        return;
    }
    element.MarkDestroyPending();
    destroyElements_.push_back(&element);
}

void Engine::RequestDestroy(Component& component) {
    if (component.destroyPending) return;
    component.destroyPending = true;
    destroyComponents_.push_back(&component);
}

void Engine::AwakeTree(Element& root) {
    EngineContext::Scope here(*context_);
    // Collected first: an Awake may move its element (to the surviving objects) or add more.
    std::vector<Component*> all;
    CollectComponents(root, all);
    for (Component* c : all) RunAwake(*c);
}

void Engine::RunAwake(Component& component) {
    EngineContext::Scope here(*context_);
    if (component.awoken) return;
    // Set before the call, so Awake runs at most once even if it fails or leads back here.
    // SetScreen and the destructor use this mark to decide who hears OnDestroy.
    component.awoken = true;
    Guard(component, "Awake", [&] { component.Awake(); });
}

// Removes the engine's raw pointers to an element, which must happen before its memory goes.
void Engine::ForgetElement(const Element& element) {
    std::erase(hovered_, &element);
    if (pressTarget_ == &element) pressTarget_ = nullptr;
    std::erase(destroyElements_, &element);
}

void Engine::ForgetComponent(const Component& component) {
    std::erase(destroyComponents_, &component);
    std::erase(stepList_, &component);
}

void Engine::DestroyComponents(Element& element) {
    element.ForEach([&](Element& e) {
        std::vector<Component*> cs;
        for (std::size_t i = 0; i < e.ComponentCount(); ++i) cs.push_back(&e.ComponentAt(i));
        for (Component* c : cs) {
            // Routines end first, so none of them is still waiting when its owner cleans up.
            StopRoutinesOf(*c);
            Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    });
}

// Components hear OnDestroy while the subtree is still attached and can reach its parents. The
// second stop catches routines that an OnDestroy started; only then is the subtree detached and
// freed.
void Engine::DestroyNow(Element& element) {
    DestroyComponents(element);
    StopRoutinesBelow(element);
    std::unique_ptr<Element> owned = element.DetachFromParent();
    owned.reset();
}

void Engine::DestroyPending() {
    // OnDestroy may ask for more destroys; they go in the same end of frame.
    for (int round = 0; round < 16; ++round) {
        if (destroyComponents_.empty() && destroyElements_.empty()) return;
        std::vector<Component*> comps;
        // Swapped out so that requests made by OnDestroy land in the emptied list and are handled
        // in the next round.
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            if (c->element().IsDestroyPending()) continue;  // goes with its element below
            StopRoutinesOf(*c);
            Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->element().RemoveComponent(*c);
        }
        // Only the topmost of the elements asked for: the others go with it.
        while (!destroyElements_.empty()) {
            Element* e = destroyElements_.back();
            destroyElements_.pop_back();
            // With parent P and child C queued as P, C, the loop takes C first, finds P still
            // queued and skips C, which then goes with P. Queued as C, P, it destroys P first, and
            // ForgetElement is what takes C's entry out of the list.
            bool underAnother = false;
            for (Element* p = e->Parent(); p != nullptr && !underAnother; p = p->Parent())
                underAnother = std::find(destroyElements_.begin(), destroyElements_.end(), p) !=
                               destroyElements_.end();
            if (underAnother) continue;
            DestroyNow(*e);
        }
    }
    Log::Error("destroys kept asking for more destroys; the rest waits for the next frame");
}

void Engine::EndOfFrame() {
    // Runs while inStep_ is still set, so a LoadScreenNow from an OnDestroy is only queued, and
    // the check below picks it up in the same frame.
    DestroyPending();
    inStep_ = false;
    if (!pendingScreen_.empty()) {
        // Taken out and cleared before loading, so a LoadScreen from an Awake of the new screen
        // stays queued for the next frame.
        const std::string name = std::move(pendingScreen_);
        pendingScreen_.clear();
        SetScreen(ScreenLoader::Load(name));
        // Its components have had Awake but not Start, so Run holds back the drawing until Step
        // clears this.
        screenUnstarted_ = true;
    }
}

void Engine::SetTextMeasure(std::unique_ptr<TextMeasure> measure) {
    // Null brings back the default, so the pointer is never left empty.
    textMeasure_ = measure ? std::move(measure) : std::make_unique<TextMeasure>();
}

void Engine::SetAudio(std::unique_ptr<AudioBackend> audio) {
    // Null switches to silent audio, because Step advances the backend without checking for null.
    audio_ = audio ? std::move(audio) : std::make_unique<SilentAudio>();
}

void Engine::LogStepError(Component& component, const char* step, const char* what) {
    Log::Error(std::string(step) + " of " + component.Describe() + " failed: " + what);
}

}  // namespace vp
