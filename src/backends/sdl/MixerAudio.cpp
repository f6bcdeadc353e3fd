/*
 * Plays the engine's clips by name on channels reserved from the shared mixer. Play finds the
 * sample for a clip, picks an idle channel or reserves another, and files the voice under a new
 * id; the other calls look that id up and do nothing when it is unknown. Whether a voice still
 * sounds is asked of the mixer.
 */
#include "backends/sdl/MixerAudio.h"

#include "backends/sdl/AssetFiles.h"
#include "engine/Log.h"

namespace vp::sdl {

MixerAudio::MixerAudio(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

MixerAudio::~MixerAudio() {
    mixer_->ReleaseChannels(channels_);
}

// A paused voice keeps its channel busy too. When none is idle the set grows by one, so a new
// sound does not cut off another.
int MixerAudio::FreeChannel() {
    for (int c : channels_) {
        bool busy = false;
        for (const auto& [id, voice] : voices_)
            if (voice.channel == c && mixer_->IsPlaying(voice)) busy = true;
        if (!busy) return c;
    }
    const std::vector<int> more = mixer_->ReserveChannels(1);
    channels_.insert(channels_.end(), more.begin(), more.end());
    return more.empty() ? -1 : more.front();
}

AudioBackend::PlaybackId MixerAudio::Play(const std::string& clip, float volume, bool loop) {
    auto it = samples_.find(clip);
    if (it == samples_.end()) {
        const std::string file = FindAsset("sounds", clip + ".wav");
        int sample = -1;
        if (file.empty()) {
            Log::Error("sound clip \"" + clip + "\" not found (no " + clip +
                       ".wav in the assets' sounds folder)");
        } else {
            sample = mixer_->LoadSample(file);
        }
        // A failure is stored as -1 as well, so a missing clip is searched for and reported once.
        it = samples_.emplace(clip, sample).first;
    }
    if (it->second < 0) return 0;
    // Forget playbacks that are over, so the table stays small.
    for (auto v = voices_.begin(); v != voices_.end();)
        v = mixer_->IsPlaying(v->second) ? std::next(v) : voices_.erase(v);
    const int channel = FreeChannel();
    const Mixer::Voice voice = mixer_->Start(channel, it->second, volume, volume, loop ? -1 : 0);
    if (!voice) return 0;
    const PlaybackId id = next_++;
    voices_[id] = voice;
    return id;
}

void MixerAudio::Stop(PlaybackId id) {
    if (const auto it = voices_.find(id); it != voices_.end()) {
        mixer_->Stop(it->second);
        voices_.erase(it);
    }
}

void MixerAudio::SetVolume(PlaybackId id, float volume) {
    if (const auto it = voices_.find(id); it != voices_.end())
        mixer_->SetVolume(it->second, volume, volume);
}

bool MixerAudio::IsPlaying(PlaybackId id) const {
    const auto it = voices_.find(id);
    return it != voices_.end() && mixer_->IsPlaying(it->second);
}

}  // namespace vp::sdl
