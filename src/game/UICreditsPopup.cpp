#include "game/UICreditsPopup.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/GameCore.h"
#include "game/GamePopup.h"
#include "game/Money.h"
#include "screens/ButtonTextFader.h"
#include "screens/ScreenHelpers.h"
#include "sound/SoundManager.h"

namespace vp {

VP_REGISTER_COMPONENT(UICreditsPopup);

void UICreditsPopup::Configure(const nlohmann::json& fields) {
    creditButtonPaths_ = ReadStrings(fields, "creditButtons");
    for (const long long value : ReadIntegers(fields, "coinValues")) coinValues.push_back(value);
    if (creditButtonPaths_.size() != coinValues.size()) {
        Log::Error("UICreditsPopup: " + std::to_string(creditButtonPaths_.size()) +
                   " buttons but " + std::to_string(coinValues.size()) +
                   " coin values; only the pairs are used");
        const std::size_t n = std::min(creditButtonPaths_.size(), coinValues.size());
        creditButtonPaths_.resize(n);
        coinValues.resize(n);
    }
    creditsTextPath_ = ReadString(fields, "creditsText", creditsTextPath_);
    shopPopupPath_ = ReadString(fields, "shopPopup", shopPopupPath_);
}

void UICreditsPopup::Awake() {
    RegisterHandler("CloseButtonPressed", [this] { CloseButtonPressed(); });
    RegisterHandler("GetMoreCoinsButtonPressed", [this] { GetMoreCoinsButtonPressed(); });
    RegisterHandlerWithArgument("CreditsButtonPressed", [this](const nlohmann::json& coins) {
        if (coins.is_number_integer()) {
            CreditsButtonPressed(coins.get<std::int64_t>());
        } else {
            Log::Error("UICreditsPopup.CreditsButtonPressed needs a coin value, got " +
                       coins.dump());
        }
    });
}

void UICreditsPopup::Resolve() {
    if (resolved_) return;
    creditButtons.clear();
    for (const auto& path : creditButtonPaths_) creditButtons.push_back(&Need(path));
    creditsText = &Need(creditsTextPath_);
    shopPopup = &Need(shopPopupPath_);
    resolved_ = true;
}

GameCore& UICreditsPopup::Core() {
    if (gameCore_ == nullptr) gameCore_ = &NeedComponentOn<GameCore>(*this, "GameCore");
    return *gameCore_;
}

void UICreditsPopup::Show(std::int64_t playerCoins) {
    Resolve();
    element().SetActive(true);
    creditsText->SetText(DenominationText(GameCore::coinsPerBet));
    for (std::size_t i = 0; i < creditButtons.size(); ++i) {
        const bool affordable = playerCoins >= coinValues[i];
        if (auto* fader = creditButtons[i]->GetComponent<ButtonTextFader>()) {
            fader->SetInteractible(affordable);
        } else {
            creditButtons[i]->SetInteractable(affordable);
        }
    }
}

void UICreditsPopup::Hide() {
    element().SetActive(false);
}

void UICreditsPopup::CloseButtonPressed() {
    PlayGameSound(GameCore::buttonSoundID);
    Hide();
}

void UICreditsPopup::CreditsButtonPressed(std::int64_t coins) {
    PlayGameSound(GameCore::buttonSoundID);
    Core().ChangeCoinsPerBet(coins);
    Hide();
}

void UICreditsPopup::GetMoreCoinsButtonPressed() {
    Resolve();
    PlayGameSound(GameCore::buttonSoundID);
    ShowGamePopup(*shopPopup, Core().CashRefresh());
    Hide();
}

void UICreditsPopup::LateUpdate() {
    if (Input::GetBackKey()) CloseButtonPressed();
}

}  // namespace vp
