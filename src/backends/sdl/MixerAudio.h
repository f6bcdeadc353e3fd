#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/Mixer.h"
#include "engine/AudioSource.h"

namespace vp::sdl {

// The engine's audio sources (the ambient loop, sources played directly) over the mixer. A clip
// id is the file CLIP.wav in the assets' sounds folder, loaded on its first playback. Channels
// are taken from the mixer as more sources sound at once.
class MixerAudio : public AudioBackend {
  public:
    explicit MixerAudio(std::shared_ptr<Mixer> mixer);
    ~MixerAudio() override;

    PlaybackId Play(const std::string& clip, float volume, bool loop) override;
    void Stop(PlaybackId id) override;
    void SetVolume(PlaybackId id, float volume) override;
    bool IsPlaying(PlaybackId id) const override;

  private:
    int FreeChannel();

    std::shared_ptr<Mixer> mixer_;
    std::vector<int> channels_;
    std::map<std::string, int> samples_;  // clip -> the mixer's sample, -1 when missing
    std::map<PlaybackId, Mixer::Voice> voices_;
    PlaybackId next_ = 1;
};

}  // namespace vp::sdl
