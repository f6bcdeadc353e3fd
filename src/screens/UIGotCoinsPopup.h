#pragma once

#include <cstdint>

#include "screens/UIPopup.h"

namespace vp {

class Element;

// Announces coins received: "You just received 500 Coins." (the amount with the culture's
// digit grouping). Fields: {"coinText": path} ("CoinText" by default).
class UIGotCoinsPopup : public UIPopup {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    void Show(std::int64_t coins);
    void CollectButtonPressed();

    // The text for an amount.
    static std::string Text(std::int64_t coins);

  private:
    std::string coinTextPath_ = "CoinText";
    Element* coinText = nullptr;
};

}  // namespace vp
