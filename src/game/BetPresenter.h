#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ElementRef.h"

namespace vp {

class Component;
class Element;
class GameRound;
class UICreditsPopup;
class UIPaytable;

// The bet and the bankroll as the game screen shows them: "BET n", the cash and credit meters,
// the denomination on its button, the WIN counting in, the red light under the bet's column
// (the bet-max sweep runs it across), and the two popups about money: the denominations and
// the refused deal's offer.
class BetPresenter {
  public:
    // Declares its references on the game screen's component, which binds them.
    BetPresenter(Component& screen, const ComponentRef<UIPaytable>& paytable);

    // Every meter as the round stands.
    void Show(const GameRound& round);
    void ClearWin();
    // The red light under one bet's column (1..5), the others off.
    void LightBet(int bet);

    void HidePopups();
    void ShowDenominations(std::int64_t coins);
    void HideDenominations();
    // The refused deal: what the bet lacks and, when a smaller bet or coin value fits, the
    // offer to play that (accept is called with it).
    void ShowNoCredits(const GameRound& round, std::function<void()> cashRefresh,
                       std::function<void(int bet, std::int64_t coinsPerBet)> accept);
    bool PopupOpen() const;

  private:
    ElementRef betText_;
    ElementRef cashText_;
    ElementRef creditsText_;
    ElementRef winText_;
    ElementRef creditsButtonText_;
    ElementRefs betLights_;
    ComponentRef<UICreditsPopup> denominations_;
    ElementRef noCreditsPopup_;
    const ComponentRef<UIPaytable>& paytable_;
};

}  // namespace vp
