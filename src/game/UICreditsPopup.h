#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "game/GameCore.h"

namespace vp {

// The denomination popup of the game screen ("CreditsPopup"): one button per coin value,
// those the bankroll cannot cover shown but not interactable. Fields:
// {"creditButtons": [paths], "coinValues": [coins, same order], "creditsText":
// "CreditsPopup/CreditText", "shopPopup": "ShopPopup"}. Each button calls
// CreditsButtonPressed with its coin value as the argument.
class UICreditsPopup : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void LateUpdate() override;

    void Show(std::int64_t playerCoins);
    void Hide();
    void CloseButtonPressed();
    void CreditsButtonPressed(std::int64_t coins);
    void GetMoreCoinsButtonPressed();

    const std::vector<std::int64_t>& CoinValues() const { return coinValues; }
    Element& CreditButton(std::size_t index) const { return creditButtons[index]; }

  private:
    std::vector<std::int64_t> coinValues;
    ElementRefs creditButtons{*this, "creditButtons", {}};
    ElementRef creditsText{*this, "creditsText", "CreditsPopup/CreditText"};
    ElementRef shopPopup{*this, "shopPopup", "ShopPopup"};
    ComponentRef<GameCore> gameCore_{*this, "", "GameCore"};
};

}  // namespace vp
