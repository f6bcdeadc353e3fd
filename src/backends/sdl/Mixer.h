#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlHandles.h"
#include "backends/sdl/SdlMessages.h"

namespace vp::sdl {

// The audio device and its mixing channels, over SDL_mixer. Everything that sounds (the engine's
// audio sources, the sound pools) plays through one Mixer, each user on channels it reserved.
//
// Without an audio device (none present, or SDL_AUDIODRIVER names one that cannot open) the
// mixer stays silent: samples are still "loaded" when their file exists, voices are still
// handed out, and nothing plays. The game never notices beyond the silence.
//
// Main thread only.
class Mixer {
  public:
    // Opens the default device at 44.1 kHz stereo with a short buffer (effects start within a
    // few milliseconds). A failure is logged once as a warning.
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool Available() const { return open_; }

    // A sample loaded from a WAV file, kept until the mixer goes; the same path gives the same
    // id. -1 when the file cannot be read (logged once per path).
    int LoadSample(const std::string& path);
    // The length of a loaded sample in seconds (0 when unknown or silent).
    double SampleSeconds(int sample) const;

    // Channels for one user. Released channels are halted and handed out again.
    std::vector<int> ReserveChannels(int count);
    void ReleaseChannels(const std::vector<int>& channels);

    // A playback on one channel: the channel and the generation it was started in, so that a
    // voice whose channel has since been reused is recognised as over.
    struct Voice {
        int channel = -1;
        std::uint64_t generation = 0;
        explicit operator bool() const { return channel >= 0; }
    };

    // Starts the sample on the channel (stopping what played there). loops: 0 once, n more
    // times, -1 forever. Volumes are 0..1 per side.
    Voice Start(int channel, int sample, float left, float right, int loops);
    void Stop(const Voice& voice);
    void Pause(const Voice& voice);
    void Resume(const Voice& voice);
    void SetVolume(const Voice& voice, float left, float right);
    // Still sounding (or paused) and not replaced on its channel.
    bool IsPlaying(const Voice& voice) const;
    bool IsPaused(const Voice& voice) const;
    // Whether the voice is still the one on its channel (playing or not).
    bool Owns(const Voice& voice) const;

  private:
    struct Sample {
        std::string path;
        ChunkPtr chunk;  // null in silent mode
        double seconds = 0;
    };
    struct Channel {
        bool reserved = false;
        std::uint64_t generation = 0;
        bool silentPlaying = false;  // silent mode: what would be playing
        bool paused = false;
    };
    bool Valid(const Voice& voice) const;
    void EnsureChannels(int count);

    // First made and last gone: the sound system's chatter goes to the log while it runs.
    AlsaMessages alsaMessages_;
    bool open_ = false;
    bool audioSubsystem_ = false;
    std::vector<Sample> samples_;
    std::vector<std::string> failedPaths_;
    std::vector<Channel> channels_;
    std::uint64_t nextGeneration_ = 1;
};

}  // namespace vp::sdl
