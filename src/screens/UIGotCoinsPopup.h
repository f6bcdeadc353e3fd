#pragma once

#include <cstdint>

#include "engine/ElementRef.h"
#include "screens/UIPopup.h"

namespace vp {

class Element;

// Announces coins received: "You just received 500 Coins." (the amount with the culture's
// digit grouping) and, on a line of its own when the screen has one, what they add to the
// table's meters: "+$5.00 \u00b7 100 CREDITS". Fields: {"coinText": path ("CoinText" by default),
// "valueText": path (none by default)}.
class UIGotCoinsPopup : public UIPopup {
  public:
    void Awake() override;

    void Show(std::int64_t coins);
    void CollectButtonPressed();

    // The text for an amount.
    static std::string Text(std::int64_t coins);

  private:
    ElementRef coinText{*this, "coinText", "CoinText", RefScope::Below};
    ElementRef valueText_{*this, "valueText", "", RefScope::Below, RefNeed::WhenGiven};
};

}  // namespace vp
