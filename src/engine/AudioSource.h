#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace vp {

// Where sound goes: the window's mixer, or the headless recorder. Clips are named by id
// ("button2"); the backend finds the file.
class AudioBackend {
  public:
    using PlaybackId = std::uint64_t;
    virtual ~AudioBackend() = default;
    // Starts a clip; 0 when it cannot be played.
    virtual PlaybackId Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(PlaybackId id) = 0;
    virtual void SetVolume(PlaybackId id, float volume) = 0;
    virtual bool IsPlaying(PlaybackId id) const = 0;
    // Called once per frame with the unscaled frame duration.
    virtual void Advance(double seconds) { (void)seconds; }
};

// Plays nothing; loops count as playing until stopped, one-shots end at once.
class SilentAudio : public AudioBackend {
  public:
    PlaybackId Play(const std::string& clip, float volume, bool loop) override;
    void Stop(PlaybackId id) override;
    void SetVolume(PlaybackId, float) override {}
    bool IsPlaying(PlaybackId id) const override;

  private:
    PlaybackId next_ = 1;
    PlaybackId loopingId_ = 0;
};

// An element's sound: one clip with its volume and loop setting.
// Screen fields: {"clip": "button2", "volume": 1.0, "loop": false, "playOnAwake": false}.
class AudioSource : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    const std::string& Clip() const { return clip_; }
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    // 0..1; reaches a sound that is playing.
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Plays the clip from its start (stopping what this source played before).
    void Play();
    void Stop();
    bool IsPlaying() const;

  private:
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    AudioBackend::PlaybackId playing_ = 0;
};

}  // namespace vp
