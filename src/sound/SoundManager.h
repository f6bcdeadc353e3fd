#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ContextField.h"
#include "engine/SoundPool.h"

namespace vp {

class AudioSource;

// The app's one sound component. Each child element is a sound: its name is the sound id and
// its AudioSource carries the clip and the start volume. One-shot effects go through the
// low-latency sound pool (the clip's ".wav" file in the packaged sound folder); the ambient
// loop plays through its audio source. Callers express the player's settings as volume
// factors of the start volumes. Fields: {"nativeSoundFolder": "sounds"}.
class SoundManager : public Component {
  public:
    static inline const std::string AMBIENT = "ambient01";

    // The registered manager; when there is none (or it was destroyed) the loaded screen and
    // the surviving objects are searched and what is found is registered. May be null.
    static SoundManager* instance();

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    void PlaySound(std::string_view soundName, bool ignoreAndroidSoundHandler = false);
    // Returns at once; the sound starts delayInSeconds of game time later.
    void PlaySoundWithDelay(std::string_view soundName, float delayInSeconds);
    void LoopSound(std::string_view soundName);
    void StopSound(std::string_view soundName, bool ignoreAndroidSoundHandler = false);
    void PauseSound(std::string_view soundName);
    bool IsPlaying(std::string_view soundName) const;
    void ChangeVolumeSound(std::string_view soundName, float perc);
    void ChangeVolumeAll(float perc);

    // The pool the effects go through (null on a duplicate that removes itself).
    SoundPool* NativePool() const { return pool_.get(); }
    // The sound's audio source, null for an unknown id.
    AudioSource* Source(std::string_view soundName) const;
    int StreamIdOf(std::string_view soundName) const;

  private:
    Routine PlayAfter(std::string soundName, float delayInSeconds);
    bool Known(std::string_view soundName) const;

    // The registered manager of the run (the engine context).
    static SoundManager*& RegisteredSlot();
    static inline ContextField<&SoundManager::RegisteredSlot> registered_;

    std::string nativeSoundFolder_ = "sounds";
    // Table order is child order.
    std::vector<std::pair<std::string, AudioSource*>> sounds;
    std::map<std::string, float, std::less<>> soundStartVolumes;
    std::map<std::string, int, std::less<>> androidSounds;
    std::map<std::string, int, std::less<>> androidStreamIDs;
    std::unique_ptr<SoundPool> pool_;
};

// Plays a sound through the registered manager; nothing when there is none.
void PlayGameSound(std::string_view soundName);

}  // namespace vp
