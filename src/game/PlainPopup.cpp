/*
 * Shows a popup until its close button or the back key dismisses it, then runs the refresh
 * callback handed over when it was shown.
 */
#include "game/PlainPopup.h"

#include "engine/Element.h"
#include "engine/Input.h"
#include "game/GameRound.h"
#include "sound/SoundManager.h"

namespace vp {

VP_REGISTER_COMPONENT(PlainPopup);

void PlainPopup::Awake() {
    RegisterHandler("CloseButtonPressed", [this] { CloseButtonPressed(); });
}

void PlainPopup::ShowPopup(std::function<void()> cashRefresh) {
    cashRefresh_ = std::move(cashRefresh);
    element().SetActive(true);
}

void PlainPopup::HidePopup() {
    element().SetActive(false);
}

void PlainPopup::CloseButtonPressed() {
    PlayGameSound(GameRound::buttonSoundID);
    HidePopup();
    // Calling an empty std::function throws, so a popup shown without a callback just hides.
    if (cashRefresh_) cashRefresh_();
}

void PlainPopup::LateUpdate() {
    if (Input::GetBackKey()) CloseButtonPressed();
}

}  // namespace vp
