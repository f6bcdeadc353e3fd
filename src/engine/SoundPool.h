#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vp {

// A low-latency pool of loaded sound samples for one-shot effects: samples are loaded once,
// then started many times, each start giving a stream that can be stopped, paused or changed in
// volume. A volume of -1 on the right channel means "same as left".
class SoundPool {
  public:
    virtual ~SoundPool() = default;

    // The sample id of the loaded file, or -1 when it cannot be loaded.
    virtual int Load(const std::string& path) = 0;
    // The stream id of the new playback; 0 when the pool could not start it.
    virtual int Play(int sampleId, float leftVolume, float rightVolume, int priority, int loop,
                     float rate) = 0;
    virtual void Stop(int streamId) = 0;
    virtual void Pause(int streamId) = 0;
    virtual void SetVolume(int streamId, float leftVolume, float rightVolume) = 0;

    using Factory = std::function<std::unique_ptr<SoundPool>(int maxStreams)>;
    // The backend in use chooses the pool once at start-up; without one the recording pool is
    // made, which plays nothing.
    static void SetFactory(Factory factory);
    static std::unique_ptr<SoundPool> Create(int maxStreams);
};

// The pool without audio output: it remembers every call, so tests and headless runs can see
// what would have sounded and how loud.
class RecordingSoundPool : public SoundPool {
  public:
    struct Sample {
        int sampleId = 0;
        std::string path;
    };
    struct Playback {
        int streamId = 0;
        int sampleId = 0;
        std::string path;
        float leftVolume = 0;
        float rightVolume = 0;
        int priority = 0;
        int loop = 0;
        float rate = 0;
    };
    enum class StreamOp { Stop, Pause, SetVolume };
    struct StreamCall {
        StreamOp op = StreamOp::Stop;
        int streamId = 0;
        float leftVolume = 0;
        float rightVolume = 0;
    };

    explicit RecordingSoundPool(int maxStreams) : maxStreams(maxStreams) {}

    int Load(const std::string& path) override;
    int Play(int sampleId, float leftVolume, float rightVolume, int priority, int loop,
             float rate) override;
    void Stop(int streamId) override;
    void Pause(int streamId) override;
    void SetVolume(int streamId, float leftVolume, float rightVolume) override;

    // The most recently made recording pool (headless runs and tests read it); null if none.
    static RecordingSoundPool* Latest();
    ~RecordingSoundPool() override;

    const int maxStreams;
    std::vector<Sample> samples;
    // The calls made, oldest first. A long headless run (a soak of a million hands) would
    // gather them without end: past 2 x kHistory the oldest go, leaving the last kHistory.
    static constexpr std::size_t kHistory = 4096;
    std::vector<Playback> playbacks;
    std::vector<StreamCall> streamCalls;

  private:
    int nextStreamId = 1;
};

}  // namespace vp
