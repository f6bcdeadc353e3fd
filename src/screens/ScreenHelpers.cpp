/*
 * Plays the click and turns the stored sound switches into volumes; the volume functions do
 * nothing while there is no sound manager.
 */
#include "screens/ScreenHelpers.h"

#include "Halyard/PrefKeys.h"
#include "game/GameRound.h"
#include "sound/SoundManager.h"

namespace vp {

void PlayClick() {
    PlayGameSound(GameRound::buttonSoundID);
}

void ApplySoundSettings() {
    SoundManager* sound = SoundManager::instance();
    if (sound == nullptr) return;
    // The overall volume goes first: in the reverse order it would overwrite the ambient loop's
    // own setting.
    sound->ChangeVolumeAll(PrefKeys::IsSoundOn.Get() == 1 ? 1.0f : 0.0f);
    sound->ChangeVolumeSound(SoundManager::AMBIENT, PrefKeys::IsAmbientOn.Get() == 1 ? 1.0f : 0.0f);
}

void SetAmbientForAd(float factor) {
    if (PrefKeys::IsAmbientOn.Get() != 1) return;
    if (SoundManager* sound = SoundManager::instance())
        sound->ChangeVolumeSound(SoundManager::AMBIENT, factor);
}

}  // namespace vp
