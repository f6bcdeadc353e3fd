#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace vp {

// Records every playback instead of making sound. One-shots count as playing for a set
// length (1 second unless set per clip); loops until stopped.
class HeadlessAudio : public AudioBackend {
  public:
    struct Playback {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        double at = 0.0;  // unscaled seconds since the engine started
    };

    PlaybackId Play(const std::string& clip, float volume, bool loop) override;
    void Stop(PlaybackId id) override;
    void SetVolume(PlaybackId id, float volume) override;
    bool IsPlaying(PlaybackId id) const override;
    void Advance(double seconds) override;

    // The playbacks started, oldest first: the last kHistory at least, at most twice that (a
    // long headless run stays flat).
    static constexpr std::size_t kHistory = 4096;
    const std::vector<Playback>& Plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    void SetClipLength(const std::string& clip, double seconds);
    // Current volume of a playback that is still going, -1 when none.
    float VolumeOf(PlaybackId id) const;

  private:
    struct Voice {
        PlaybackId id;
        std::string clip;
        float volume;
        bool loop;
        double remaining;
    };
    std::vector<Playback> plays_;
    std::vector<Voice> voices_;
    std::vector<std::pair<std::string, double>> lengths_;
    PlaybackId next_ = 1;
    double now_ = 0.0;
};

// What a driver action did: ok, or why it was refused.
struct DriverResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
};

// Runs the engine without a window at a fixed step, with scripted input. Elements are named
// by name or path as Engine::Find takes them. Whatever the driver does runs in its engine's
// context.
class HeadlessDriver {
  public:
    // The engine runs in the current context.
    explicit HeadlessDriver(double stepSeconds = 1.0 / 60.0);
    // The engine runs in this context (another run beside the current one).
    HeadlessDriver(double stepSeconds, std::shared_ptr<EngineContext> context);
    ~HeadlessDriver();

    Engine& GetEngine() { return *engine_; }
    HeadlessAudio& Audio() { return *audio_; }
    double StepSeconds() const { return step_; }

    // Loads a screen now and steps one frame (so Start and the first Update have run).
    void LoadScreen(std::string_view name);
    std::string ScreenName() const { return engine_->CurrentScreenName(); }
    void Frames(int count);
    // Steps whole frames until at least this many real seconds have passed.
    void Seconds(double seconds);

    // A tap: pointer down, enter, up, click and exit on the element, then one frame. Refused
    // when the element is missing, hidden, not interactable (buttons, toggles, choice lists),
    // or covered by another element that catches the pointer.
    DriverResult Press(std::string_view path);
    // A finger landing on the element (down + enter), or, while the finger is down, sliding
    // onto it (exit the old, enter the new); then one frame.
    DriverResult Touch(std::string_view path);
    // Lifts the finger (up, click when it is on what it pressed, exit); then one frame.
    DriverResult Release();
    bool FingerDown() const { return fingerDown_; }

    // Picks an option of a choice list, as a player choosing from its open list would: by its
    // text, or by its index when no option has that text; the change runs onValueChanged.
    // Then one frame. Refused like Press, and when there is no such option.
    DriverResult Choose(std::string_view path, std::string_view option);
    DriverResult Choose(std::string_view path, int index);

    // Back key: a press is down and up before one frame; hold and release each step a frame.
    void BackPress();
    void BackHold();
    void BackRelease();
    void SetFocus(bool hasFocus);
    // A list or text key pressed once, a wheel turn (notches, positive away from the player)
    // and typed text; each then steps one frame.
    void NavKey(vp::NavKey key);
    void Wheel(float notches);
    void Type(std::string_view text);
    // "up", "down", "pageup", "pagedown", "home", "end", "enter", "backspace"; false for any
    // other name.
    static bool NavKeyFromName(std::string_view name, vp::NavKey& key);

    Element* Find(std::string_view path) const { return engine_->Find(path); }
    // Throw std::runtime_error naming the path when it does not exist.
    const std::string& Text(std::string_view path) const;
    bool Visible(std::string_view path) const;
    bool Interactable(std::string_view path) const;

    // Why a press on the element would be refused, "" when it would not.
    std::string PressRefusal(const Element* element, std::string_view path) const;

  private:
    Element& Must(std::string_view path) const;

    std::unique_ptr<Engine> engine_;
    HeadlessAudio* audio_ = nullptr;
    double step_;
    bool fingerDown_ = false;
};

}  // namespace vp
