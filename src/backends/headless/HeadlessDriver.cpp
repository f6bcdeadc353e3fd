/*
 * Drives an engine from code at a fixed step, with a sound backend that only keeps records. An
 * input method looks the element up, gives its reasons for refusing, passes the event to Input and
 * then steps a frame so that the screen reacts before the caller looks at it. The finger set down
 * by Touch stays down across calls until Release or the next Press lifts it. The sound side keeps
 * two lists: the history of what was started, and the voices still going, which shrink as time
 * advances.
 */
#include "backends/headless/HeadlessDriver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Input.h"
#include "engine/Time.h"

namespace vp {

namespace {

// "'name'" (built by appending: GCC 12 misreads some chains of + on short literals).
std::string Quoted(std::string_view name) {
    std::string q;
    q.reserve(name.size() + 2);
    q.push_back('\'');
    q.append(name);
    q.push_back('\'');
    return q;
}

}  // namespace

// --- audio ---

AudioBackend::PlaybackId HeadlessAudio::Play(const std::string& clip, float volume, bool loop) {
    const PlaybackId id = next_++;
    // Trimmed in bulk, not one by one: at 8192 entries the oldest 4096 go, so the costly shift of
    // the vector happens once in 4096 plays.
    if (plays_.size() >= 2 * kHistory)
        plays_.erase(plays_.begin(),
                     plays_.begin() + static_cast<std::ptrdiff_t>(plays_.size() - kHistory));
    plays_.push_back({clip, volume, loop, now_});
    // The length is read when the voice starts; a later SetClipLength changes only the plays that
    // follow it.
    double length = 1.0;
    for (const auto& [name, seconds] : lengths_)
        if (name == clip) length = seconds;
    voices_.push_back({id, clip, volume, loop, length});
    return id;
}

void HeadlessAudio::Stop(PlaybackId id) {
    // An id that has already ended matches no voice, so stopping it twice does nothing.
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

void HeadlessAudio::SetVolume(PlaybackId id, float volume) {
    for (Voice& v : voices_)
        if (v.id == id) v.volume = volume;
}

bool HeadlessAudio::IsPlaying(PlaybackId id) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

void HeadlessAudio::Advance(double seconds) {
    now_ += seconds;
    for (Voice& v : voices_)
        if (!v.loop) v.remaining -= seconds;
    // Steps such as 1/60 have no exact binary form, so sixty of them may leave a tiny rest of a
    // one-second clip. The tolerance ends the voice on that step and not one later. Loops never
    // count down and go only through Stop.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 1e-9; });
}

void HeadlessAudio::SetClipLength(const std::string& clip, double seconds) {
    for (auto& [name, length] : lengths_) {
        if (name == clip) {
            length = seconds;
            return;
        }
    }
    lengths_.emplace_back(clip, seconds);
}

float HeadlessAudio::VolumeOf(PlaybackId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return v.volume;
    return -1.0f;
}

// --- driver ---

HeadlessDriver::HeadlessDriver(double stepSeconds)
    : engine_(std::make_unique<Engine>()), step_(stepSeconds > 0.0 ? stepSeconds : 1.0 / 60.0) {
    // The engine takes ownership of the backend; the plain pointer is kept before the move so that
    // Audio() can still reach it, and it is valid as long as the engine holds that backend.
    auto audio = std::make_unique<HeadlessAudio>();
    audio_ = audio.get();
    engine_->SetAudio(std::move(audio));
}

HeadlessDriver::HeadlessDriver(double stepSeconds, std::shared_ptr<EngineContext> context)
    : engine_(std::make_unique<Engine>(std::move(context))),
      step_(stepSeconds > 0.0 ? stepSeconds : 1.0 / 60.0) {
    auto audio = std::make_unique<HeadlessAudio>();
    audio_ = audio.get();
    engine_->SetAudio(std::move(audio));
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::LoadScreen(std::string_view name) {
    engine_->LoadScreenNow(name);
    Frames(1);
}

void HeadlessDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Step(step_);
}

void HeadlessDriver::Seconds(double seconds) {
    // Written as a negation so that NaN is turned away as well as zero and negative times.
    if (!(seconds > 0.0)) return;
    // Whole frames; a hair of tolerance keeps 0.5 s at 1/60 s from becoming 31 frames.
    const auto frames = static_cast<long long>(std::ceil(seconds / step_ - 1e-6));
    for (long long i = 0; i < frames; ++i) engine_->Step(step_);
}

// Turns a missing element into an exception for the readers below, which return plain values and
// have no other way to report it.
Element& HeadlessDriver::Must(std::string_view path) const {
    if (Element* e = engine_->Find(path)) return *e;
    throw std::runtime_error("no element '" + std::string(path) + "' on screen '" +
                             engine_->CurrentScreenName() + "'");
}

const std::string& HeadlessDriver::Text(std::string_view path) const {
    return Must(path).Text();
}

bool HeadlessDriver::Visible(std::string_view path) const {
    return Must(path).ActiveInHierarchy();
}

bool HeadlessDriver::Interactable(std::string_view path) const {
    return Must(path).Interactable();
}

// Accepts a null element, and tests that first, so callers can pass the result of Find straight
// in. Once this returns "", the element is known to exist and may be dereferenced. The tests run
// from missing to hidden to disabled to covered, and the first that applies gives the message.
std::string HeadlessDriver::PressRefusal(const Element* element, std::string_view path) const {
    const std::string name = Quoted(path);
    if (element == nullptr)
        return "no element " + name + " on screen " + Quoted(engine_->CurrentScreenName());
    if (!element->ActiveInHierarchy()) return name + " is hidden";
    const ElementKind k = element->Kind();
    if ((k == ElementKind::Button || k == ElementKind::Toggle || k == ElementKind::ChoiceList) &&
        !element->Interactable())
        return name + " is not interactable";
    // What a real finger at the element's centre would land on.
    const Vec2 centre = element->WorldRect().Center();
    const Element* hit = engine_->HitTest(centre);
    // A hit inside the element (a label on a button) or on one of its ancestors does not count as
    // covering it, and neither does hitting nothing. Only an element from another branch refuses
    // the press.
    if (hit != nullptr && !hit->IsChildOf(*element) && !element->IsChildOf(*hit))
        return name + " is covered by " + hit->Describe();
    return {};
}

DriverResult HeadlessDriver::Press(std::string_view path) {
    // The Input calls name no engine, so the driver's own context is made current until the method
    // returns.
    EngineContext::Scope here(engine_->Context());
    Element* e = engine_->Find(path);
    if (std::string why = PressRefusal(e, path); !why.empty()) return {false, why};
    // A finger left down by Touch is lifted first, so that there are never two. That Release steps
    // a frame of its own, and the press then takes two frames.
    if (fingerDown_) Release();
    Input::PointerDownOn(*e);
    Input::PointerUpOn(*e);
    Frames(1);
    return {};
}

DriverResult HeadlessDriver::Touch(std::string_view path) {
    EngineContext::Scope here(engine_->Context());
    Element* e = engine_->Find(path);
    // Looser than Press: a disabled or covered element can still be touched. PressRefusal is asked
    // only in the two cases where it is sure to give a reason.
    if (e == nullptr || !e->ActiveInHierarchy()) return {false, PressRefusal(e, path)};
    if (fingerDown_) {
        Input::PointerMoveOnto(*e);
    } else {
        Input::PointerDownOn(*e);
        fingerDown_ = true;
    }
    Frames(1);
    return {};
}

DriverResult HeadlessDriver::Release() {
    EngineContext::Scope here(engine_->Context());
    if (!fingerDown_) return {false, "no finger is down"};
    fingerDown_ = false;
    // Lifted where it is: over whatever the engine last saw it on.
    Element* over = nullptr;
    if (Screen* s = engine_->CurrentScreen()) over = &s->Root();
    // With no current screen, the root of the surviving objects takes the event.
    Input::PointerUpOn(over != nullptr ? *over : engine_->Surviving());
    Frames(1);
    return {};
}

// Finds the index of the text and leaves the checks and the change to the overload below. When two
// options share a text, the first is chosen. If none matches, a reason that refuses the element
// itself is reported before the missing option.
DriverResult HeadlessDriver::Choose(std::string_view path, std::string_view option) {
    Element* e = engine_->Find(path);
    if (e != nullptr) {
        const auto& options = e->Options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i] == option) return Choose(path, static_cast<int>(i));
    }
    if (std::string why = PressRefusal(e, path); !why.empty()) return {false, why};
    return {false, Quoted(path) + " has no option " + Quoted(option)};
}

DriverResult HeadlessDriver::Choose(std::string_view path, int index) {
    EngineContext::Scope here(engine_->Context());
    Element* e = engine_->Find(path);
    if (std::string why = PressRefusal(e, path); !why.empty()) return {false, why};
    if (e->Kind() != ElementKind::ChoiceList)
        return {false, Quoted(path) + " is not a choice list"};
    if (index < 0 || static_cast<std::size_t>(index) >= e->Options().size())
        return {false, Quoted(path) + " has no option " + std::to_string(index)};
    e->SetValue(index);
    Frames(1);
    return {};
}

void HeadlessDriver::BackPress() {
    EngineContext::Scope here(engine_->Context());
    Input::SetBackKey(true);
    Input::SetBackKey(false);
    Frames(1);
}

void HeadlessDriver::BackHold() {
    EngineContext::Scope here(engine_->Context());
    // The key stays down over later frames until BackRelease.
    Input::SetBackKey(true);
    Frames(1);
}

void HeadlessDriver::BackRelease() {
    EngineContext::Scope here(engine_->Context());
    Input::SetBackKey(false);
    Frames(1);
}

void HeadlessDriver::NavKey(vp::NavKey key) {
    Input::NavKeyPressed(key);
    Frames(1);
}

void HeadlessDriver::Wheel(float notches) {
    Input::Wheel(notches);
    Frames(1);
}

void HeadlessDriver::Type(std::string_view text) {
    Input::TextTyped(text);
    Frames(1);
}

bool HeadlessDriver::NavKeyFromName(std::string_view name, vp::NavKey& key) {
    // On an unknown name the caller's key is left as it was.
    static constexpr std::pair<std::string_view, vp::NavKey> kNames[] = {
        {"up", NavKey::Up},         {"down", NavKey::Down},
        {"pageup", NavKey::PageUp}, {"pagedown", NavKey::PageDown},
        {"home", NavKey::Home},     {"end", NavKey::End},
        {"enter", NavKey::Enter},   {"backspace", NavKey::Backspace}};
    for (const auto& [n, k] : kNames) {
        if (n == name) {
            key = k;
            return true;
        }
    }
    return false;
}

void HeadlessDriver::SetFocus(bool hasFocus) {
    // Unlike the input methods, this steps no frame; the caller does that.
    engine_->SetFocus(hasFocus);
}

}  // namespace vp
