#pragma once

#include "engine/ElementRef.h"

namespace vp {

class Component;
class Element;
class UIPaytable;

// The buttons of the game screen: DEAL (its text says DEAL or DRAW), DOUBLE, the two bet
// buttons, the denomination, the options, the menu and the coin shop. While a hand, a
// double-up pick or the bet-max sweep runs they are all held, the paytable's bet rows with
// them; DOUBLE and the coin shop share a place, one shown at a time.
class TableButtons {
  public:
    // Declares its references on the game screen's component, which binds them.
    TableButtons(Component& screen, const ComponentRef<UIPaytable>& paytable);

    void DisableAll();
    void EnableAll();
    // Through the button's text fader when it has one, so that its text fades with it.
    static void SetInteractable(Element& button, bool interactable);

    // A win's DOUBLE takes the coin shop's place, and gives it back.
    void OfferDoubleUp();
    void WithdrawDoubleUp();
    bool DoubleUpOffered() const;

    void SetDealGlow(bool glowing);
    void SetDealText(const char* text);

    Element& Deal() const { return *deal_; }
    Element& DoubleUp() const { return *doubleUp_; }
    Element& Menu() const { return *menu_; }

  private:
    // The six buttons, the options, the coin shop and the paytable's rows at once.
    void SetAllInteractable(bool interactable);

    ElementRef deal_;
    ElementRef doubleUp_;
    ElementRef bet5_;
    ElementRef bet1_;
    ElementRef credits_;
    ElementRef options_;
    ElementRef menu_;
    ElementRef buyCoins_;
    ElementRef dealText_;
    const ComponentRef<UIPaytable>& paytable_;
};

}  // namespace vp
