#include "screens/ScreenHelpers.h"

#include <nlohmann/json.hpp>

#include "Halyard/PrefKeys.h"
#include "game/GameRound.h"
#include "sound/SoundManager.h"

namespace vp {

std::string FieldOr(const nlohmann::json& fields, std::string_view key, std::string_view fallback) {
    if (fields.is_object()) {
        const auto it = fields.find(key);
        if (it != fields.end() && it->is_string()) return it->get<std::string>();
    }
    return std::string(fallback);
}

void PlayClick() {
    PlayGameSound(GameRound::buttonSoundID);
}

void ApplySoundSettings() {
    SoundManager* sound = SoundManager::instance();
    if (sound == nullptr) return;
    sound->ChangeVolumeAll(PrefKeys::IsSoundOn.Get() == 1 ? 1.0f : 0.0f);
    sound->ChangeVolumeSound(SoundManager::AMBIENT, PrefKeys::IsAmbientOn.Get() == 1 ? 1.0f : 0.0f);
}

void SetAmbientForAd(float factor) {
    if (PrefKeys::IsAmbientOn.Get() != 1) return;
    if (SoundManager* sound = SoundManager::instance())
        sound->ChangeVolumeSound(SoundManager::AMBIENT, factor);
}

}  // namespace vp
