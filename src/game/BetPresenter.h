#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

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
    // Finds its texts and popups on the screen of `screen` (throws, naming the missing one).
    BetPresenter(const Component& screen, UIPaytable& paytable);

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
    Element& betText_;
    Element& cashText_;
    Element& creditsText_;
    Element& winText_;
    Element& creditsButtonText_;
    std::array<Element*, 5> betLights_{};
    UICreditsPopup& denominations_;
    Element& noCreditsPopup_;
    UIPaytable& paytable_;
};

}  // namespace vp
