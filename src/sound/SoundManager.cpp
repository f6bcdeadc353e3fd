/*
 * Plays the game's sounds by name over two routes: a sound pool for short effects and each child's
 * AudioSource for loops or when the pool is bypassed. Awake builds tables from the child elements,
 * all keyed by child name, and the other methods first check the name against them through Known.
 * One manager is registered per engine context; a later copy removes itself and gets no pool.
 * Volumes are set on the audio source, and the pool takes its volume from there when an effect
 * starts.
 */
#include "sound/SoundManager.h"

#include <filesystem>

#include "engine/AssetDirectories.h"
#include "engine/AudioSource.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/FieldReaders.h"
#include "engine/Log.h"

namespace vp {

namespace {
struct RegisteredSoundManager {
    SoundManager* manager = nullptr;
};
}  // namespace

SoundManager*& SoundManager::RegisteredSlot() {
    return EngineContext::Current().Get<RegisteredSoundManager>().manager;
}

VP_REGISTER_COMPONENT(SoundManager);

namespace {
// The packaged clips: the first assets folder that has them (the installed ones, or the
// build's synthesized ones).
std::filesystem::path PackagedFolder(const std::string& folder) {
    return AssetDirectories::Folder(folder);
}
}  // namespace

SoundManager* SoundManager::instance() {
    // An element marked for destruction still exists until the frame ends, so a non-null pointer
    // alone does not prove the manager usable.
    if (registered_ != nullptr && !registered_->destroyPending) return registered_;
    registered_ = nullptr;
    if (Engine* engine = Engine::Current()) {
        SoundManager* found = nullptr;
        // The loaded screen is searched before the surviving objects. A manager found here before
        // its Awake has empty tables, so Known still refuses every name; its Awake then finds
        // itself registered and is no duplicate.
        if (Screen* screen = engine->CurrentScreen())
            found = screen->Root().GetComponentInChildren<SoundManager>();
        if (found == nullptr) found = engine->Surviving().GetComponentInChildren<SoundManager>();
        if (found != nullptr && !found->destroyPending) registered_ = found;
    }
    return registered_;
}

void SoundManager::Configure(const nlohmann::json& fields) {
    nativeSoundFolder_ = ReadString(fields, "nativeSoundFolder", nativeSoundFolder_);
}

void SoundManager::Awake() {
    // Claims the registration when it is free or its holder is being destroyed. If instance()
    // already registered this manager, the comparison below still counts it as the original.
    if (registered_ == nullptr || registered_->destroyPending) registered_ = this;
    const bool duplicate = registered_ != this;
    if (duplicate) {
        // The first manager stays; this copy goes at the end of the frame.
        Element::Destroy(element());
    } else if (element().OwnerScreen() != nullptr || element().Parent() != nullptr) {
        element().SurviveScreenLoads();
    }

    for (std::size_t i = 0; i < element().ChildCount(); ++i) {
        Element& child = element().Child(i);
        auto* source = child.GetComponent<AudioSource>();
        if (source == nullptr) {
            Log::Warning("SoundManager: " + child.Describe() + " has no AudioSource; skipped");
            continue;
        }
        // Child names need to be distinct: Source returns the first entry of a name, while the map
        // keeps the last start volume.
        sounds.emplace_back(child.Name(), source);
        soundStartVolumes.insert_or_assign(child.Name(), source->Volume());
    }

    // A copy that is being removed never plays; it loads nothing.
    if (duplicate) return;
    pool_ = SoundPool::Create(static_cast<int>(element().ChildCount()));
    const auto folder = PackagedFolder(nativeSoundFolder_);
    for (const auto& [id, source] : sounds) {
        // The ambient loop is never loaded into the pool; its entry of -1 only keeps the tables
        // complete.
        if (id == AMBIENT) {
            androidSounds.insert_or_assign(id, -1);
        } else {
            // The file is named after the clip but the sample is filed under the child's name: a
            // child "win" with clip "fanfare" loads fanfare.wav and is played as "win". A failed
            // load is logged and its negative id kept, so one absent file does not stop the rest.
            const auto file = folder / (source->Clip() + ".wav");
            const int sample = pool_->Load(file.string());
            if (sample < 0) Log::Warning("SoundManager: cannot load " + file.string());
            androidSounds.insert_or_assign(id, sample);
        }
        // -1 stands for no stream started yet; ChangeVolumeSound tests for it.
        androidStreamIDs.insert_or_assign(id, -1);
    }
}

void SoundManager::OnDestroy() {
    // The test keeps a departing duplicate from unregistering the manager that stays.
    if (registered_ == this) registered_ = nullptr;
}

// After true, callers use Source and the start volume without further checks, because Awake fills
// both tables in the same step.
bool SoundManager::Known(std::string_view soundName) const {
    if (soundStartVolumes.find(soundName) != soundStartVolumes.end()) return true;
    Log::Error("SoundManager: no sound \"" + std::string(soundName) + "\"");
    return false;
}

AudioSource* SoundManager::Source(std::string_view soundName) const {
    for (const auto& [id, source] : sounds)
        if (id == soundName) return source;
    return nullptr;
}

int SoundManager::StreamIdOf(std::string_view soundName) const {
    const auto it = androidStreamIDs.find(soundName);
    return it == androidStreamIDs.end() ? -1 : it->second;
}

void SoundManager::PlaySound(std::string_view soundName, bool ignoreAndroidSoundHandler) {
    if (!Known(soundName)) return;
    AudioSource* source = Source(soundName);
    if (ignoreAndroidSoundHandler || !pool_) {
        source->SetLoop(false);
        source->Play();
        return;
    }
    const auto sample = androidSounds.find(soundName);
    if (sample == androidSounds.end()) return;
    // The volume is read at each play, so a changed factor also holds for effects started later.
    const int stream = pool_->Play(sample->second, source->Volume(), -1.0f, 1, 0, 1.0f);
    // The entry exists because Awake fills both maps together. Playing a sound again overwrites
    // its stream id, so stop, pause and volume changes reach only the latest stream.
    androidStreamIDs.find(soundName)->second = stream;
}

void SoundManager::PlaySoundWithDelay(std::string_view soundName, float delayInSeconds) {
    // The name is copied into a string because the caller's view may be gone when the wait ends.
    // An unknown name is reported only then.
    StartRoutine(PlayAfter(std::string(soundName), delayInSeconds));
}

Routine SoundManager::PlayAfter(std::string soundName, float delayInSeconds) {
    co_await Wait(delayInSeconds);
    PlaySound(soundName, false);
}

// Loops bypass the pool, so while there is a pool, StopSound ends one only with
// ignoreAndroidSoundHandler set.
void SoundManager::LoopSound(std::string_view soundName) {
    if (!Known(soundName)) return;
    AudioSource* source = Source(soundName);
    source->SetLoop(true);
    source->Play();
}

void SoundManager::StopSound(std::string_view soundName, bool ignoreAndroidSoundHandler) {
    if (!Known(soundName)) return;
    if (ignoreAndroidSoundHandler || !pool_) {
        Source(soundName)->Stop();
        return;
    }
    pool_->Stop(StreamIdOf(soundName));
}

void SoundManager::PauseSound(std::string_view soundName) {
    if (!Known(soundName) || !pool_) return;
    pool_->Pause(StreamIdOf(soundName));
}

bool SoundManager::IsPlaying(std::string_view soundName) const {
    if (!Known(soundName)) return false;
    // Asks the audio source alone; an effect running in the pool does not count.
    return Source(soundName)->IsPlaying();
}

void SoundManager::ChangeVolumeSound(std::string_view soundName, float perc) {
    if (!Known(soundName)) return;
    // The factor applies to the start volume, not the current one, so calls do not add up: with a
    // start volume of 0.8, a factor of 0.5 gives 0.4 however often it is set, and 1 restores 0.8.
    const float volume = soundStartVolumes.find(soundName)->second * perc;
    Source(soundName)->SetVolume(volume);
    const int stream = StreamIdOf(soundName);
    if (stream != -1 && pool_) pool_->SetVolume(stream, volume, -1.0f);
}

void SoundManager::ChangeVolumeAll(float perc) {
    for (const auto& [id, source] : sounds) ChangeVolumeSound(source->element().Name(), perc);
}

void PlayGameSound(std::string_view soundName) {
    if (SoundManager* manager = SoundManager::instance()) manager->PlaySound(soundName);
}

}  // namespace vp
