/*
 * Mirrors the stored preferences into the popup's controls when it is shown, and writes each
 * change by the player back to the store with its effects. Both directions pass through the same
 * handlers, so playButtonSound, which is false while Refresh runs, tells them whether the player
 * or the popup moved a control. The remaining buttons lead to the shop, a feedback mail or web
 * pages whose addresses come from the online settings.
 */
#include "screens/UIOptionPopup.h"

#include "Halyard/HLY.h"
#include "Halyard/PrefKeys.h"
#include "coach/CoachOptions.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameRound.h"
#include "notifications/EngageNotifications.h"
#include "rewards/CoinGift.h"
#include "rewards/UIShopPopup.h"
#include "screens/OutsideLinks.h"
#include "screens/ScreenHelpers.h"
#include "services/OnlineSettings.h"
#include "services/Services.h"
#include "services/UrlOpener.h"

namespace vp {

namespace {
// The second argument only names the page in the log, as in "No privacy page is configured;
// nothing opened".
void OpenPage(const std::string& url, const char* what) {
    if (url.empty()) {
        Log::Info(std::string("No ") + what + " is configured; nothing opened");
        return;
    }
    services::Get<services::UrlOpener>().Open(url);
}
}  // namespace

void UIOptionPopup::Awake() {
    BindReferences();  // others show it while it is hidden
    CoinGift::InstallNotificationHook();

    RegisterCloseHandler();
    RegisterToggleHandler("SoundToggleChanged", [this](bool v) { SoundToggleChanged(v); });
    RegisterToggleHandler("AmbientToggleChanged", [this](bool v) { AmbientToggleChanged(v); });
    RegisterToggleHandler("NotificationsToggleChanged",
                          [this](bool v) { NotificationsToggleChanged(v); });
    RegisterToggleHandler("TrainerToggleChanged", [this](bool v) { TrainerToggleChanged(v); });
    RegisterToggleHandler("DebugToggleChanged", [this](bool v) { DebugToggleChanged(v); });
    RegisterChoiceHandler("CoachChoiceChanged", [this](int v) { CoachChoiceChanged(v); });
    RegisterChoiceHandler("CoachThresholdChoiceChanged",
                          [this](int v) { CoachThresholdChoiceChanged(v); });
    RegisterHandler("RescheduleNotifications", [this] { RescheduleNotifications(); });
    RegisterHandler("GetMoreCoinsButtonPressed", [this] { GetMoreCoinsButtonPressed(); });
    RegisterHandler("SendFeedbackButtonPressed", [this] { SendFeedbackButtonPressed(); });
    RegisterHandler("SocialPageButtonPressed", [this] { SocialPageButtonPressed(); });
    RegisterHandler("SecondSocialPageButtonPressed", [this] { SecondSocialPageButtonPressed(); });
    RegisterHandler("PrivacyButtonPressed", [this] { PrivacyButtonPressed(); });
}

// The callback is kept because the shop may be opened from here later and needs it to refresh the
// cash of the screen below. Each call replaces the previous one.
void UIOptionPopup::Show(std::function<void()> cashRefresh) {
    updateCash = std::move(cashRefresh);
    ShowElement();
    Refresh();
    // Hidden again at every showing, and Refresh does not mirror the debug preference into it.
    debugToggle->SetActive(false);
}

void UIOptionPopup::Refresh() {
    // Setting a toggle runs its handler; these runs only mirror the store and stay quiet.
    playButtonSound = false;
    soundToggle->SetIsOn(PrefKeys::IsSoundOn.Get() != 0);
    ambientToggle->SetIsOn(PrefKeys::IsAmbientOn.Get() != 0);
    notificationsToggle->SetIsOn(PrefKeys::ShowNotifications.Get() != 0);
    trainerToggle->SetIsOn(PrefKeys::TrainerActive.Get() != 0);
    // Both coach controls are optional. The mode is shown as its enum number and the threshold as
    // its stored index.
    const CoachOptions coach = CoachOptions::Load();
    if (coachChoice != nullptr) coachChoice->SetValue(static_cast<int>(coach.mode));
    if (coachThresholdChoice != nullptr) coachThresholdChoice->SetValue(coach.threshold);
    // Must be reached on every path: after an early return above, most handlers would go on
    // ignoring the player's changes.
    playButtonSound = true;
}

// During Refresh only the click is left out: the handler stores the state it was just given and
// applies the volumes again, which changes nothing for a stored 0 or 1.
void UIOptionPopup::SoundToggleChanged(bool value) {
    if (playButtonSound) PlayClick();
    PrefKeys::IsSoundOn.Set(value ? 1 : 0);
    // Applies both switches, since the overall volume also covers the ambient loop and its own
    // setting has to be put back.
    ApplySoundSettings();
}

void UIOptionPopup::AmbientToggleChanged(bool value) {
    if (playButtonSound) PlayClick();
    PrefKeys::IsAmbientOn.Set(value ? 1 : 0);
    ApplySoundSettings();
}

void UIOptionPopup::NotificationsToggleChanged(bool value) {
    // Without this return, merely opening the options would reschedule or cancel the
    // notifications, and with the toggle off it would also track a switch-off the player did not
    // make.
    if (!playButtonSound) return;
    PlayClick();
    if (value) {
        // Stored before rescheduling, so that anything reading the preference during that call
        // finds the new value.
        PrefKeys::ShowNotifications.Set(1);
        EngageNotifications::RescheduleNotifications();
    } else {
        PrefKeys::ShowNotifications.Set(0);
        HLY::analytics.TrackEvent(AnalyticsEventCatalogue::NOTIFICATIONS_OPTIONS_OFF);
        EngageNotifications::CancelNotifications();
    }
}

void UIOptionPopup::TrainerToggleChanged(bool value) {
    if (!playButtonSound) return;
    PlayClick();
    PrefKeys::TrainerActive.Set(value ? 1 : 0);
}

void UIOptionPopup::CoachChoiceChanged(int value) {
    if (!playButtonSound) return;
    PlayClick();
    // The range is checked before the cast, as a cast alone would accept any number. A value of 3
    // is logged and the stored mode stays as it was.
    if (value < 0 || value > 2) {
        Log::Error("UIOptionPopup: no coach setting " + std::to_string(value));
        return;
    }
    // Loads the whole set, changes one field and saves it, so the stored threshold survives a
    // change of mode.
    CoachOptions coach = CoachOptions::Load();
    coach.mode = static_cast<CoachMode>(value);
    coach.Save();
}

void UIOptionPopup::CoachThresholdChoiceChanged(int value) {
    if (!playButtonSound) return;
    PlayClick();
    // The value is an index into kCoachThresholds, not the threshold itself: with n entries 0 to n
    // - 1 are accepted, and the index is what gets stored.
    if (value < 0 || value >= static_cast<int>(kCoachThresholds.size())) {
        Log::Error("UIOptionPopup: no warning threshold " + std::to_string(value));
        return;
    }
    CoachOptions coach = CoachOptions::Load();
    coach.threshold = value;
    coach.Save();
}

// Has no playButtonSound check and makes no click; it only stores the flag.
void UIOptionPopup::DebugToggleChanged(bool value) {
    PrefKeys::debugmode.Set(value ? 1 : 0);
}

void UIOptionPopup::RescheduleNotifications() {
    EngageNotifications::RescheduleNotifications();
}

void UIOptionPopup::GetMoreCoinsButtonPressed() {
    PlayClick();
    // Hands on the callback received by Show, so coins bought in the shop can refresh the cash of
    // the screen that opened the options. It is empty if Show has not run yet.
    shopPopup->Show(updateCash);
    Hide();
}

void UIOptionPopup::SendFeedbackButtonPressed() {
    PlayClick();
    const std::string& address = OnlineSettings::Current().feedbackAddress;
    if (address.empty()) {
        Log::Info("No feedback address is configured; nothing opened");
        return;
    }
    // Only the game name is escaped, as part of the subject; the address goes into the link as
    // configured.
    services::Get<services::UrlOpener>().Open(FeedbackMailLink(address, GameRound::gameName));
}

void UIOptionPopup::SocialPageButtonPressed() {
    PlayClick();
    OpenPage(OnlineSettings::Current().socialPageUrl, "social page");
}

void UIOptionPopup::SecondSocialPageButtonPressed() {
    PlayClick();
    OpenPage(OnlineSettings::Current().secondSocialPageUrl, "second social page");
}

void UIOptionPopup::PrivacyButtonPressed() {
    PlayClick();
    OpenPage(OnlineSettings::Current().privacyPageUrl, "privacy page");
}

VP_REGISTER_COMPONENT(UIOptionPopup);

}  // namespace vp
