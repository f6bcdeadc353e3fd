/*
 * Holds a draw back behind a popup and passes the player's answer to one of two callbacks given
 * with each showing. Either answer hides the popup first and uses up both callbacks, so one
 * showing gives at most one answer.
 */
#include "coach/UICoachWarning.h"

#include "engine/Element.h"
#include "screens/ScreenHelpers.h"

namespace vp {

VP_REGISTER_COMPONENT(UICoachWarning);

void UICoachWarning::Awake() {
    BindReferences();  // the coach shows it while it is hidden
    RegisterCloseHandler();
    RegisterHandler("DrawAnywayPressed", [this] { DrawAnywayPressed(); });
    RegisterHandler("ChangeHoldPressed", [this] { ChangeHoldPressed(); });
}

void UICoachWarning::Show(const std::string& costText, const std::string& holdWords,
                          std::function<void()> drawAnyway, std::function<void()> changeHold) {
    costText_->SetText("THIS HOLD: " + costText);
    holdText_->SetText(holdWords);
    drawAnyway_ = std::move(drawAnyway);
    changeHold_ = std::move(changeHold);
    ShowElement();
}

void UICoachWarning::Hide() {
    UIPopup::Hide();
}

void UICoachWarning::DrawAnywayPressed() {
    // A second press finds the popup hidden and is dropped, so the draw cannot run twice.
    if (!IsShowing()) return;
    PlayClick();
    Hide();
    // Taken out first: the draw may open the popup's owner's next steps.
    auto then = std::move(drawAnyway_);
    // Cleared before the call: should the callback show the popup again, clearing afterwards would
    // wipe its new callbacks.
    changeHold_ = nullptr;
    if (then) then();
}

void UICoachWarning::ChangeHoldPressed() {
    if (!IsShowing()) return;
    PlayClick();
    Hide();
    auto then = std::move(changeHold_);
    drawAnyway_ = nullptr;
    if (then) then();
}

}  // namespace vp
