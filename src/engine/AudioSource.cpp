/*
 * Plays a source's clip through the engine's audio backend and keeps the playback id, by which
 * later volume changes, stops and queries reach that sound. An id of 0 means nothing was started,
 * and without a current engine nothing plays.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace vp {

AudioBackend::PlaybackId SilentAudio::Play(const std::string&, float, bool loop) {
    const PlaybackId id = next_++;
    if (loop) loopingId_ = id;
    return id;
}

void SilentAudio::Stop(PlaybackId id) {
    if (id == loopingId_) loopingId_ = 0;
}

bool SilentAudio::IsPlaying(PlaybackId id) const {
    // With no loop running loopingId_ is 0 too, so without the first test id 0 would count as
    // playing.
    return id != 0 && id == loopingId_;
}

void AudioSource::Configure(const nlohmann::json& fields) {
    // A missing key keeps the value already set; a volume of 1.5 becomes 1.
    clip_ = fields.value("clip", clip_);
    volume_ = std::clamp(fields.value("volume", volume_), 0.0f, 1.0f);
    loop_ = fields.value("loop", loop_);
    playOnAwake_ = fields.value("playOnAwake", playOnAwake_);
}

void AudioSource::Awake() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDestroy() {
    // Without this a loop would play on after its source is gone, with nobody left holding its id.
    Stop();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (playing_ != 0)
        if (Engine* engine = Engine::Current()) engine->Audio().SetVolume(playing_, volume_);
}

void AudioSource::Play() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    // The old sound is stopped while its id is still known; the next line overwrites it.
    if (playing_ != 0) engine->Audio().Stop(playing_);
    playing_ = clip_.empty() ? 0 : engine->Audio().Play(clip_, volume_, loop_);
    if (clip_.empty()) Log::Warning("audio source " + Describe() + " has no clip");
}

void AudioSource::Stop() {
    if (playing_ == 0) return;
    if (Engine* engine = Engine::Current()) engine->Audio().Stop(playing_);
    playing_ = 0;
}

bool AudioSource::IsPlaying() const {
    const Engine* engine = Engine::Current();
    return playing_ != 0 && engine != nullptr &&
           const_cast<Engine*>(engine)->Audio().IsPlaying(playing_);
}

}  // namespace vp
