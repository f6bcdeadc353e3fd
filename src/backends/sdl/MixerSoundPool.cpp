/*
 * Plays short effects on channels reserved from the shared mixer for the pool's lifetime. Load
 * turns a path into a sample id, Play chooses a slot and ties a new stream id to the voice it
 * started, and the remaining calls reach that voice through Find, which matches an id only while
 * the mixer still Owns the slot's voice.
 */
#include "backends/sdl/MixerSoundPool.h"

#include <algorithm>
#include <utility>

namespace vp::sdl {

MixerSoundPool::MixerSoundPool(std::shared_ptr<Mixer> mixer, int maxStreams)
    : mixer_(std::move(mixer)) {
    // At least one channel is asked for, even when maxStreams is 0 or negative.
    channels_ = mixer_->ReserveChannels(std::max(1, maxStreams));
    slots_.resize(channels_.size());
    for (std::size_t i = 0; i < channels_.size(); ++i) slots_[i].channel = channels_[i];
}

MixerSoundPool::~MixerSoundPool() {
    mixer_->ReleaseChannels(channels_);
}

int MixerSoundPool::Load(const std::string& path) {
    const int sample = mixer_->LoadSample(path);
    if (sample < 0) return -1;
    // A sample already in the table gives its first id back. Ids are the index plus 1, so the
    // first sample is 1 and 0 stays free.
    const auto it = std::find(samples_.begin(), samples_.end(), sample);
    if (it != samples_.end()) return static_cast<int>(it - samples_.begin()) + 1;
    samples_.push_back(sample);
    return static_cast<int>(samples_.size());
}

int MixerSoundPool::Play(int sampleId, float leftVolume, float rightVolume, int priority, int loop,
                         float rate) {
    (void)rate;
    if (sampleId < 1 || sampleId > static_cast<int>(samples_.size())) return 0;
    // A free channel, else the one whose playback gives way.
    Slot* chosen = nullptr;
    for (Slot& s : slots_)
        if (!mixer_->IsPlaying(s.voice)) {
            chosen = &s;
            break;
        }
    if (chosen == nullptr) {
        for (Slot& s : slots_)
            if (chosen == nullptr || s.priority < chosen->priority ||
                (s.priority == chosen->priority && s.startOrder < chosen->startOrder))
                chosen = &s;
        // With priorities 2, 1, 1 on busy slots, a new 1 replaces the older 1, while a new 0 is
        // turned away.
        if (chosen->priority > priority) return 0;
    }
    // A negative right volume means the same as the left.
    if (rightVolume < 0) rightVolume = leftVolume;
    const Mixer::Voice voice =
        mixer_->Start(chosen->channel, samples_[sampleId - 1], leftVolume, rightVolume, loop);
    const int streamId = nextStreamId_++;
    chosen->voice = voice;
    // A failed start leaves 0 in the slot, which Find rejects.
    chosen->streamId = voice ? streamId : 0;
    chosen->priority = priority;
    chosen->startOrder = ++startOrder_;
    return streamId;
}

const MixerSoundPool::Slot* MixerSoundPool::Find(int streamId) const {
    if (streamId <= 0) return nullptr;
    for (const Slot& s : slots_)
        if (s.streamId == streamId && mixer_->Owns(s.voice)) return &s;
    return nullptr;
}

MixerSoundPool::Slot* MixerSoundPool::Find(int streamId) {
    return const_cast<Slot*>(std::as_const(*this).Find(streamId));
}

void MixerSoundPool::Stop(int streamId) {
    if (Slot* s = Find(streamId)) mixer_->Stop(s->voice);
}

void MixerSoundPool::Pause(int streamId) {
    if (Slot* s = Find(streamId)) mixer_->Pause(s->voice);
}

void MixerSoundPool::Resume(int streamId) {
    if (Slot* s = Find(streamId)) mixer_->Resume(s->voice);
}

void MixerSoundPool::SetVolume(int streamId, float leftVolume, float rightVolume) {
    if (rightVolume < 0) rightVolume = leftVolume;
    if (Slot* s = Find(streamId)) mixer_->SetVolume(s->voice, leftVolume, rightVolume);
}

bool MixerSoundPool::IsPlaying(int streamId) const {
    const Slot* s = Find(streamId);
    return s != nullptr && mixer_->IsPlaying(s->voice);
}

bool MixerSoundPool::IsPaused(int streamId) const {
    const Slot* s = Find(streamId);
    return s != nullptr && mixer_->IsPaused(s->voice);
}

}  // namespace vp::sdl
