#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/Mixer.h"
#include "engine/SoundPool.h"

namespace vp::sdl {

// The low-latency effects pool over the mixer: every sample is decoded once at Load, a Play
// starts it at once on one of the pool's own channels (maxStreams of them) and names the
// playback by a stream id.
//
// When every channel is busy, the playback with the lowest priority (the oldest among equals)
// gives way; a new playback of lower priority than all of them is not started (stream id 0).
// Stream ids are never reused, so an id whose playback has ended or given way no longer
// reaches anything. The mixer cannot change a sample's rate: playbacks sound at rate 1.
class MixerSoundPool : public SoundPool {
  public:
    MixerSoundPool(std::shared_ptr<Mixer> mixer, int maxStreams);
    ~MixerSoundPool() override;

    int Load(const std::string& path) override;
    int Play(int sampleId, float leftVolume, float rightVolume, int priority, int loop,
             float rate) override;
    void Stop(int streamId) override;
    void Pause(int streamId) override;
    void SetVolume(int streamId, float leftVolume, float rightVolume) override;

    // Resumes a paused stream (the platform's pool has it; the game does not use it).
    void Resume(int streamId);
    bool IsPlaying(int streamId) const;
    bool IsPaused(int streamId) const;
    int MaxStreams() const { return static_cast<int>(slots_.size()); }

  private:
    struct Slot {
        int channel = -1;
        int streamId = 0;
        int priority = 0;
        std::uint64_t startOrder = 0;
        Mixer::Voice voice;
    };
    const Slot* Find(int streamId) const;
    Slot* Find(int streamId);

    std::shared_ptr<Mixer> mixer_;
    std::vector<int> channels_;
    std::vector<Slot> slots_;
    std::vector<int> samples_;  // sample id - 1 -> the mixer's sample
    int nextStreamId_ = 1;
    std::uint64_t startOrder_ = 0;
};

}  // namespace vp::sdl
