#pragma once

#include <functional>

namespace vp {

class Element;

// What a popup component of the game screen offers the screen that opens it. The popups that
// can change the bankroll run cashRefresh after they did, so that the opener's texts follow.
// A popup element without such a component is simply shown and hidden.
class GamePopup {
  public:
    virtual ~GamePopup() = default;
    virtual void ShowPopup(std::function<void()> cashRefresh) = 0;
    virtual void HidePopup() = 0;
};

// Shows or hides the popup on this element through its GamePopup when it has one.
void ShowGamePopup(Element& popup, std::function<void()> cashRefresh);
void HideGamePopup(Element& popup);

}  // namespace vp
