/*
 * Switches the game screen's buttons on and off as one group and swaps the double-up button with
 * the coin shop. Enabling and disabling share one method, so the buttons and the paytable's rows
 * change together. Being shown is separate from being pressable, and whether a double-up is on
 * offer is read from the button itself, with no second flag to keep in step.
 */
#include "game/TableButtons.h"

#include "engine/Component.h"
#include "engine/Element.h"
#include "screens/ButtonTextFader.h"
#include "table/UIPaytable.h"

namespace vp {

// The paytable reference is kept as a reference, not copied, so the caller's object must outlive
// this one.
TableButtons::TableButtons(Component& screen, const ComponentRef<UIPaytable>& paytable)
    : deal_(screen, "", "DealButton"),
      doubleUp_(screen, "", "DoubleButton"),
      bet5_(screen, "", "Bet5Button"),
      bet1_(screen, "", "Bet1Button"),
      credits_(screen, "", "CreditsButton"),
      options_(screen, "", "OptionsButton"),
      menu_(screen, "", "MenuButton"),
      buyCoins_(screen, "", "BuyCoinsButton"),
      dealText_(screen, "", "DealButton/Text"),
      paytable_(paytable) {}

void TableButtons::SetInteractable(Element& button, bool interactable) {
    // A button with a fader is set through the fader alone; the element is not touched directly
    // here.
    if (auto* fader = button.GetComponent<ButtonTextFader>()) {
        fader->SetInteractible(interactable);
    } else {
        button.SetInteractable(interactable);
    }
}

void TableButtons::DisableAll() {
    SetAllInteractable(false);
}

void TableButtons::EnableAll() {
    SetAllInteractable(true);
}

void TableButtons::SetAllInteractable(bool interactable) {
    for (const ElementRef* button : {&deal_, &doubleUp_, &bet5_, &bet1_, &credits_, &menu_})
        SetInteractable(**button, interactable);
    // These two are set directly, without looking for a text fader.
    options_->SetInteractable(interactable);
    buyCoins_->SetInteractable(interactable);
    if (interactable) {
        paytable_->ActivateButtons();
    } else {
        paytable_->DeactivateButtons();
    }
}

void TableButtons::OfferDoubleUp() {
    buyCoins_->SetActive(false);
    doubleUp_->SetActive(true);
}

void TableButtons::WithdrawDoubleUp() {
    doubleUp_->SetActive(false);
    buyCoins_->SetActive(true);
}

bool TableButtons::DoubleUpOffered() const {
    return doubleUp_->ActiveSelf();
}

void TableButtons::SetDealGlow(bool glowing) {
    deal_->SetFlag("isBlinking", glowing);
}

void TableButtons::SetDealText(const char* text) {
    dealText_->SetText(text);
}

}  // namespace vp
