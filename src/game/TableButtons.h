#pragma once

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
    // Finds the buttons on the screen of `screen` (throws, naming the missing one).
    TableButtons(const Component& screen, UIPaytable& paytable);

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

    Element& deal;
    Element& doubleUp;
    Element& bet5;
    Element& bet1;
    Element& credits;
    Element& options;
    Element& menu;
    Element& buyCoins;

  private:
    Element& dealText_;
    UIPaytable& paytable_;
};

}  // namespace vp
