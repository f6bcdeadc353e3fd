/*
 * Writes a coin amount into the popup's texts each time it is shown and hides the popup on
 * collect. The amount is only displayed: no bankroll changes here, so the caller must have
 * credited the coins itself.
 */
#include "screens/UIGotCoinsPopup.h"

#include "engine/Culture.h"
#include "engine/Element.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "screens/ScreenHelpers.h"

namespace vp {

void UIGotCoinsPopup::Awake() {
    BindReferences();  // others show it while it is hidden
    RegisterCloseHandler();
    RegisterHandler("CollectButtonPressed", [this] { CollectButtonPressed(); });
}

std::string UIGotCoinsPopup::Text(std::int64_t coins) {
    return "You just received " + Culture::FormatNumber(coins) + " Coins.";
}

void UIGotCoinsPopup::Show(std::int64_t coins) {
    ShowElement();
    coinText->SetText(Text(coins));
    // Converted with the coinsPerBet of this moment; a later change does not update an open popup.
    if (valueText_ != nullptr)
        valueText_->SetText(CoinsInMeterUnits(coins, GameRound::coinsPerBet));
}

void UIGotCoinsPopup::CollectButtonPressed() {
    PlayClick();
    Hide();
}

VP_REGISTER_COMPONENT(UIGotCoinsPopup);

}  // namespace vp
