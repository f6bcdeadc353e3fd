/*
 * Showing and hiding a popup come down to switching its element on or off. The back key goes
 * through CloseButtonPressed and the virtual Hide, so a popup that overrides either one gets its
 * own behaviour on that key too.
 */
#include "screens/UIPopup.h"

#include "engine/Element.h"
#include "engine/Input.h"
#include "screens/ScreenHelpers.h"

namespace vp {

void UIPopup::LateUpdate() {
    if (closesOnBackKey_ && IsShowing() && Input::GetBackKey()) CloseButtonPressed();
}

void UIPopup::ShowElement() {
    element().SetActive(true);
}

void UIPopup::Hide() {
    element().SetActive(false);
}

void UIPopup::CloseButtonPressed() {
    PlayClick();
    Hide();
}

bool UIPopup::IsShowing() const {
    return element().ActiveInHierarchy();
}

void UIPopup::ShowPopup(std::function<void()> cashRefresh) {
    (void)cashRefresh;
    ShowElement();
}

void UIPopup::RegisterCloseHandler() {
    RegisterHandler("CloseButtonPressed", [this] { CloseButtonPressed(); });
}

}  // namespace vp
