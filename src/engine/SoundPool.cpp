/*
 * Decides which sound pool the program gets, and implements the one that records calls instead of
 * playing them. Create asks the installed factory first and falls back to a RecordingSoundPool
 * when there is none or it returns null. The fallback is noted in the current engine context,
 * where Latest finds it, while the factory is one static shared by all contexts.
 */
#include "engine/SoundPool.h"

#include <algorithm>

#include "engine/EngineContext.h"

namespace vp {

namespace {
SoundPool::Factory& TheFactory() {
    static SoundPool::Factory factory;
    return factory;
}
// The last recording pool made in the run (the engine context).
struct LatestRecordingPool {
    RecordingSoundPool* pool = nullptr;
};
RecordingSoundPool*& TheLatest() {
    return EngineContext::Current().Get<LatestRecordingPool>().pool;
}
}  // namespace

void SoundPool::SetFactory(Factory factory) {
    TheFactory() = std::move(factory);
}

std::unique_ptr<SoundPool> SoundPool::Create(int maxStreams) {
    if (TheFactory()) {
        if (auto pool = TheFactory()(maxStreams)) return pool;
    }
    auto pool = std::make_unique<RecordingSoundPool>(maxStreams);
    // A plain pointer beside the caller's ownership; the destructor clears it.
    TheLatest() = pool.get();
    return pool;
}

namespace {
// Drops the oldest calls once twice the history is there.
template <typename T>
void Keep(std::vector<T>& calls) {
    // Runs before each append. At 8192 entries the oldest 4096 go at once, so the costly shift
    // happens once in 4096 calls, not on each.
    if (calls.size() >= 2 * RecordingSoundPool::kHistory)
        calls.erase(calls.begin(),
                    calls.begin() +
                        static_cast<std::ptrdiff_t>(calls.size() - RecordingSoundPool::kHistory));
}
}  // namespace

RecordingSoundPool* RecordingSoundPool::Latest() {
    return TheLatest();
}

RecordingSoundPool::~RecordingSoundPool() {
    // A newer pool may have taken the note already, and that one must stay.
    if (TheLatest() == this) TheLatest() = nullptr;
}

int RecordingSoundPool::Load(const std::string& path) {
    // Ids start at 1, and loading the same path twice gives two of them.
    const int id = static_cast<int>(samples.size()) + 1;
    samples.push_back({id, path});
    return id;
}

int RecordingSoundPool::Play(int sampleId, float leftVolume, float rightVolume, int priority,
                             int loop, float rate) {
    const auto it = std::find_if(samples.begin(), samples.end(),
                                 [&](const Sample& s) { return s.sampleId == sampleId; });
    // An unknown sample leaves no record and uses up no stream id.
    if (it == samples.end()) return 0;
    const int streamId = nextStreamId++;
    Keep(playbacks);
    playbacks.push_back(
        {streamId, sampleId, it->path, leftVolume, rightVolume, priority, loop, rate});
    return streamId;
}

void RecordingSoundPool::Stop(int streamId) {
    Keep(streamCalls);
    streamCalls.push_back({StreamOp::Stop, streamId, 0, 0});
}

void RecordingSoundPool::Pause(int streamId) {
    Keep(streamCalls);
    streamCalls.push_back({StreamOp::Pause, streamId, 0, 0});
}

void RecordingSoundPool::SetVolume(int streamId, float leftVolume, float rightVolume) {
    Keep(streamCalls);
    streamCalls.push_back({StreamOp::SetVolume, streamId, leftVolume, rightVolume});
}

}  // namespace vp
