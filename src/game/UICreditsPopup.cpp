/*
 * Lets the player pick how many coins one credit of the bet is worth. Configure pairs the buttons
 * with the coin values by position, Show enables the ones the bankroll reaches, and a press comes
 * in through a handler set up in Awake, goes to the GameCore and hides the popup again.
 */
#include "game/UICreditsPopup.h"

#include <nlohmann/json.hpp>

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/GameCore.h"
#include "game/GamePopup.h"
#include "game/Money.h"
#include "screens/ButtonTextFader.h"
#include "sound/SoundManager.h"

namespace vp {

VP_REGISTER_COMPONENT(UICreditsPopup);

void UICreditsPopup::Configure(const nlohmann::json& fields) {
    for (const long long value : ReadIntegers(fields, "coinValues")) coinValues.push_back(value);
    const std::size_t buttons = creditButtons.Paths().size();
    // With 6 buttons and 5 values both lists are cut to 5, so that Show can walk them with one
    // index.
    if (buttons != coinValues.size()) {
        Log::Error("UICreditsPopup: " + std::to_string(buttons) + " buttons but " +
                   std::to_string(coinValues.size()) + " coin values; only the pairs are used");
        const std::size_t n = std::min(buttons, coinValues.size());
        creditButtons.KeepFirst(n);
        coinValues.resize(n);
    }
}

void UICreditsPopup::Awake() {
    RegisterHandler("CloseButtonPressed", [this] { CloseButtonPressed(); });
    RegisterHandler("GetMoreCoinsButtonPressed", [this] { GetMoreCoinsButtonPressed(); });
    RegisterHandlerWithArgument("CreditsButtonPressed", [this](const nlohmann::json& coins) {
        // Anything but an integer is logged and dropped, which leaves the bet as it was.
        if (coins.is_number_integer()) {
            CreditsButtonPressed(coins.get<std::int64_t>());
        } else {
            Log::Error("UICreditsPopup.CreditsButtonPressed needs a coin value, got " +
                       coins.dump());
        }
    });
}

void UICreditsPopup::Show(std::int64_t playerCoins) {
    BindReferences();  // the game opens it while it is hidden
    element().SetActive(true);
    creditsText->SetText(DenominationText(GameRound::coinsPerBet));
    for (std::size_t i = 0; i < creditButtons.size(); ++i) {
        // Having just enough counts: with 25 coins the 25 button is enabled and the 50 button is
        // not.
        const bool affordable = playerCoins >= coinValues[i];
        // A button with a fader is switched through the fader alone, the others directly.
        if (auto* fader = creditButtons[i].GetComponent<ButtonTextFader>()) {
            fader->SetInteractible(affordable);
        } else {
            creditButtons[i].SetInteractable(affordable);
        }
    }
}

void UICreditsPopup::Hide() {
    element().SetActive(false);
}

void UICreditsPopup::CloseButtonPressed() {
    PlayGameSound(GameRound::buttonSoundID);
    Hide();
}

void UICreditsPopup::CreditsButtonPressed(std::int64_t coins) {
    PlayGameSound(GameRound::buttonSoundID);
    BindReferences();
    gameCore_->ChangeCoinsPerBet(coins);
    Hide();
}

void UICreditsPopup::GetMoreCoinsButtonPressed() {
    BindReferences();
    PlayGameSound(GameRound::buttonSoundID);
    ShowGamePopup(*shopPopup, gameCore_->CashRefresh());
    Hide();
}

void UICreditsPopup::LateUpdate() {
    // The back key takes the close button's path, sound included.
    if (Input::GetBackKey()) CloseButtonPressed();
}

}  // namespace vp
