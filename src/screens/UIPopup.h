#pragma once

#include <functional>

#include "engine/Component.h"
#include "game/GamePopup.h"

namespace vp {

// What the popups share: showing and hiding switch the popup's element on and off, and, for
// the popups that close on the back key, a back key held down closes the popup late in the
// frame (after the screen's own step, so that the press does not also act on the screen).
// The close handler is a click, then hide.
class UIPopup : public Component, public GamePopup {
  public:
    void LateUpdate() override;

    virtual void Hide();
    virtual void CloseButtonPressed();
    bool IsShowing() const;

    // The game screen opens every popup the same way; each popup takes what it needs.
    void ShowPopup(std::function<void()> cashRefresh) override;
    void HidePopup() override { Hide(); }

  protected:
    explicit UIPopup(bool closesOnBackKey = true) : closesOnBackKey_(closesOnBackKey) {}
    void ShowElement();
    // The handlers every popup has.
    void RegisterCloseHandler();

  private:
    bool closesOnBackKey_;
};

}  // namespace vp
