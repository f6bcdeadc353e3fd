#pragma once

#include <functional>

#include "screens/UIPopup.h"

namespace vp {

class Element;
class UIShopPopup;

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
    void Configure(const nlohmann::json& fields) override;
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
    std::string soundPath_ = "SoundToggle";
    std::string ambientPath_ = "AmbientToggle";
    std::string debugPath_ = "DebugToggle";
    std::string notificationsPath_ = "NotificationsToggle";
    std::string trainerPath_ = "TrainerToggle";
    std::string shopPath_ = "ShopPopup";
    std::string coachPath_ = "CoachChoice";
    std::string coachThresholdPath_ = "CoachThresholdChoice";

    Element* soundToggle = nullptr;
    Element* ambientToggle = nullptr;
    Element* debugToggle = nullptr;
    Element* notificationsToggle = nullptr;
    Element* trainerToggle = nullptr;
    Element* coachChoice = nullptr;
    Element* coachThresholdChoice = nullptr;
    UIShopPopup* shopPopup = nullptr;
    std::function<void()> updateCash;
    bool playButtonSound = true;
};

}  // namespace vp
