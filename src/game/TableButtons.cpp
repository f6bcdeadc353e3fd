#include "game/TableButtons.h"

#include "engine/Component.h"
#include "engine/Element.h"
#include "screens/ButtonTextFader.h"
#include "table/UIPaytable.h"

namespace vp {

TableButtons::TableButtons(const Component& screen, UIPaytable& paytable)
    : deal(screen.Need("DealButton")),
      doubleUp(screen.Need("DoubleButton")),
      bet5(screen.Need("Bet5Button")),
      bet1(screen.Need("Bet1Button")),
      credits(screen.Need("CreditsButton")),
      options(screen.Need("OptionsButton")),
      menu(screen.Need("MenuButton")),
      buyCoins(screen.Need("BuyCoinsButton")),
      dealText_(screen.Need("DealButton/Text")),
      paytable_(paytable) {}

void TableButtons::SetInteractable(Element& button, bool interactable) {
    if (auto* fader = button.GetComponent<ButtonTextFader>()) {
        fader->SetInteractible(interactable);
    } else {
        button.SetInteractable(interactable);
    }
}

void TableButtons::DisableAll() {
    for (Element* button : {&deal, &doubleUp, &bet5, &bet1, &credits, &menu})
        SetInteractable(*button, false);
    options.SetInteractable(false);
    buyCoins.SetInteractable(false);
    paytable_.DeactivateButtons();
}

void TableButtons::EnableAll() {
    for (Element* button : {&deal, &doubleUp, &bet5, &bet1, &credits, &menu})
        SetInteractable(*button, true);
    options.SetInteractable(true);
    buyCoins.SetInteractable(true);
    paytable_.ActivateButtons();
}

void TableButtons::OfferDoubleUp() {
    buyCoins.SetActive(false);
    doubleUp.SetActive(true);
}

void TableButtons::WithdrawDoubleUp() {
    doubleUp.SetActive(false);
    buyCoins.SetActive(true);
}

bool TableButtons::DoubleUpOffered() const {
    return doubleUp.ActiveSelf();
}

void TableButtons::SetDealGlow(bool glowing) {
    deal.SetFlag("isBlinking", glowing);
}

void TableButtons::SetDealText(const char* text) {
    dealText_.SetText(text);
}

}  // namespace vp
