#pragma once

#include <functional>

#include "engine/ElementRef.h"
#include "rewards/UIShopPopup.h"
#include "screens/UIPopup.h"

namespace vp {

class Element;

// The options popup of both screens: sound, ambient music, notifications and trainer toggles
// (and a developer switch, hidden whenever the popup opens), the shop, the feedback mail and
// the outside pages. Fields (paths; these by default): {"soundToggle": "SoundToggle",
// "ambientToggle": "AmbientToggle", "debugToggle": "DebugToggle", "notificationsToggle":
// "NotificationsToggle", "trainerToggle": "TrainerToggle", "shopPopup": "ShopPopup"}; the
// toggles are looked up inside the popup, the shop anywhere in the screen. The exact coach's two
// choice lists, {"coachChoice": "CoachChoice", "coachThresholdChoice": "CoachThresholdChoice"},
// are used where the popup has them.
class UIOptionPopup : public UIPopup {
  public:
    void Awake() override;

    void Show(std::function<void()> cashRefresh);
    void ShowPopup(std::function<void()> cashRefresh) override { Show(std::move(cashRefresh)); }
    void Refresh();

    void SoundToggleChanged(bool value);
    void AmbientToggleChanged(bool value);
    void NotificationsToggleChanged(bool value);
    void TrainerToggleChanged(bool value);
    void DebugToggleChanged(bool value);
    // The coach: off, after the draw, or warning before it; the warning's threshold.
    void CoachChoiceChanged(int value);
    void CoachThresholdChoiceChanged(int value);
    void RescheduleNotifications();
    void GetMoreCoinsButtonPressed();
    void SendFeedbackButtonPressed();
    void SocialPageButtonPressed();
    void SecondSocialPageButtonPressed();
    void PrivacyButtonPressed();

  private:
    ElementRef soundToggle{*this, "soundToggle", "SoundToggle", RefScope::Below};
    ElementRef ambientToggle{*this, "ambientToggle", "AmbientToggle", RefScope::Below};
    ElementRef debugToggle{*this, "debugToggle", "DebugToggle", RefScope::Below};
    ElementRef notificationsToggle{*this, "notificationsToggle", "NotificationsToggle",
                                   RefScope::Below};
    ElementRef trainerToggle{*this, "trainerToggle", "TrainerToggle", RefScope::Below};
    ComponentRef<UIShopPopup> shopPopup{*this, "shopPopup", "ShopPopup"};
    ElementRef coachChoice{*this, "coachChoice", "CoachChoice", RefScope::Below, RefNeed::Optional};
    ElementRef coachThresholdChoice{*this, "coachThresholdChoice", "CoachThresholdChoice",
                                    RefScope::Below, RefNeed::Optional};
    std::function<void()> updateCash;
    bool playButtonSound = true;
};

}  // namespace vp
