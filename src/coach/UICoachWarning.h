#pragma once

#include <functional>
#include <string>

#include "engine/ElementRef.h"
#include "screens/UIPopup.h"

namespace vp {

class Element;

// The coach's warning before a costly draw ("CoachWarningPopup"): the cost of the hold and the
// best hold in words, DRAW ANYWAY (Enter) and CHANGE HOLD (Escape, the back key). While it is
// up the draw waits; the table's buttons below it are covered.
class UICoachWarning : public UIPopup {
  public:
    void Awake() override;

    void Show(const std::string& costText, const std::string& holdWords,
              std::function<void()> drawAnyway, std::function<void()> changeHold);
    void Hide() override;
    // The back key and the close handler: the hold is changed, not drawn.
    void CloseButtonPressed() override { ChangeHoldPressed(); }
    void DrawAnywayPressed();
    void ChangeHoldPressed();

  private:
    ElementRef costText_{*this, "", "CoachWarningCost"};
    ElementRef holdText_{*this, "", "CoachWarningHold"};
    std::function<void()> drawAnyway_;
    std::function<void()> changeHold_;
};

}  // namespace vp
