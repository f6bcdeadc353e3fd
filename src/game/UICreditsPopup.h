#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace vp {

class GameCore;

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
    Element& CreditButton(std::size_t index) const { return *creditButtons.at(index); }

  private:
    void Resolve();
    GameCore& Core();

    std::vector<std::string> creditButtonPaths_;
    std::vector<std::int64_t> coinValues;
    std::string creditsTextPath_ = "CreditsPopup/CreditText";
    std::string shopPopupPath_ = "ShopPopup";
    std::vector<Element*> creditButtons;
    Element* creditsText = nullptr;
    Element* shopPopup = nullptr;
    GameCore* gameCore_ = nullptr;
    bool resolved_ = false;
};

}  // namespace vp
