#pragma once

#include <functional>

#include "engine/Component.h"
#include "game/GamePopup.h"

namespace vp {

// A popup that only shows its message: its close button and the back key (late in the frame,
// so one press closes only the popup) hide it. The game screen's popups use it until they
// get their own behaviour.
class PlainPopup : public Component, public GamePopup {
  public:
    void Awake() override;
    void LateUpdate() override;

    void ShowPopup(std::function<void()> cashRefresh) override;
    void HidePopup() override;
    void CloseButtonPressed();

  private:
    std::function<void()> cashRefresh_;
};

}  // namespace vp
