/*
 * Drives the mode selection screen. Awake connects the buttons and the social login; Start loads
 * the bankroll, hides the popups, prepares the paytables and may show an interstitial; Update
 * keeps the bonus label and the back key going. Choosing a mode hands its paytable to GameRound
 * and loads the game screen. The popups get UpdateCash as a callback, so the cash text follows
 * what they change.
 */
#include "screens/ModeSelection.h"

#include <nlohmann/json.hpp>

#include "Halyard/HLY.h"
#include "Halyard/PrefKeys.h"
#include "cards/Paytable.h"
#include "engine/Culture.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/FieldReaders.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameRound.h"
#include "notifications/EngageNotifications.h"
#include "rewards/CoinGift.h"
#include "rewards/UIShopPopup.h"
#include "screens/OutsideLinks.h"
#include "screens/ScreenHelpers.h"
#include "screens/SocialLogin.h"
#include "screens/UIGotCoinsPopup.h"
#include "screens/UIOptionPopup.h"
#include "sound/SoundManager.h"
#include "variants/VariantCatalogue.h"

namespace vp {

ModeSelection::ModeSelection() = default;
// Defined here, where SocialLogin is a complete type, as destroying the object held by social_
// requires.
ModeSelection::~ModeSelection() = default;

void ModeSelection::Awake() {
    RegisterHandlerWithArgument("ModeSelectedPressed", [this](const nlohmann::json& arg) {
        // An argument that is not text becomes an empty ID, since get would throw on it.
        ModeSelectedPressed(arg.is_string() ? arg.get<std::string>() : std::string());
    });
    RegisterHandler("BuyCoinsPressed", [this] { BuyCoinsPressed(); });
    RegisterHandler("GetFreeCoinsPressed", [this] { GetFreeCoinsPressed(); });
    RegisterHandler("CollectCoinsPressed", [this] { CollectCoinsPressed(); });
    RegisterHandler("OptionsPressed", [this] { OptionsPressed(); });
    RegisterHandler("AddFriendsPressed", [this] { AddFriendsPressed(); });
    RegisterHandler("XPMButtonPressed", [this] { XPMButtonPressed(); });
    RegisterHandler("AllGamesPressed", [this] { AllGamesPressed(); });
    CoinGift::InstallNotificationHook();

    SocialLogin::Hooks hooks;
    hooks.bonusPaid = [this](int coins) {
        PlayGameSound("win3");
        UpdateCash();
        if (gotCoinsPopupSocial != nullptr) gotCoinsPopupSocial->Show(coins);
    };
    hooks.track = [](const std::string& id) { HLY::analytics.TrackEvent(id); };
    hooks.setTimeScale = [](float scale) { Time::SetTimeScale(scale); };
    social_ = std::make_unique<SocialLogin>(
        GameRound::coins, SocialLogin::InviteMessage(GameRound::gameName, GameRound::gameModeName),
        std::move(hooks));
    // Comes after construction, so the hooks are in place before the SDK can report anything.
    social_->InitSdk();
}

void ModeSelection::Start() {
    Time::SetTargetFrameRate(60);
    HLY::notifications.RequestNotificationPermission();
    EngageNotifications::ScheduleNotifications();
    // Must come before UpdateCash below, which formats GameRound::coins.
    GameRound::LoadBankroll();

    optionsPopup->Hide();
    shopPopup->Hide();
    gotCoinsPopupSocial->Hide();

    UpdateCash();
    paytables.clear();
    // The one mode prepared here; ModeSelectedPressed ignores an ID that has no entry in this map.
    paytables.emplace("PTDeucesWild", VariantCatalogue::Create("PTDeucesWild"));

    bool ready = false;
    try {
        // A failing ad service counts as not ready, so the rest of the screen still starts.
        ready = HLY::ads.IsInterstitialAdReady();
    } catch (const std::exception& e) {
        Log::Error(std::string("Interstitials are unavailable: ") + e.what());
    }
    Log::Info(std::string("Interstitial ready: ") + (ready ? "yes" : "no"));
    // All three must hold: more than 7 starts (7 shows nothing, 8 may), the stored mark of coming
    // from the game screen, and a loaded ad.
    if (PrefKeys::NumerOfStarts.Get() > 7 && PrefKeys::fromGameScreen.Get() == 1 && ready) {
        ShowInterstitial();
    }
    CrossPromotion::SendImpression();
}

void ModeSelection::Update() {
    bonusButtonText->SetText(BonusButtonText(CoinGift::getInstance().getRemainingSeconds()));
    // An open popup keeps the back key from leaving the screen.
    if (Input::GetBackKeyDown() && !optionsPopup->IsShowing() && !shopPopup->IsShowing() &&
        !gotCoinsPopupSocial->IsShowing()) {
        Engine::Get().LoadScreen("startScreen");
    }
}

std::string ModeSelection::formatTime(int seconds) {
    return CoinGift::FormatCountdown(seconds);
}

std::string ModeSelection::BonusButtonText(int remainingSeconds) {
    // A remaining time of 0 means that the gift can be collected.
    if (remainingSeconds != 0) return "NEXT BONUS:\n" + formatTime(remainingSeconds);
    return "COLLECT\n" + std::to_string(CoinGift::coinsPerGift) + " COINS";
}

void ModeSelection::UpdateCash() {
    if (cashText != nullptr)
        cashText->SetText(Culture::FormatCurrency(static_cast<double>(GameRound::coins) / 100.0));
}

void ModeSelection::OpenShop() {
    shopPopup->Show([this] { UpdateCash(); });
}

void ModeSelection::ModeSelectedPressed(const std::string& modeID) {
    // Tested before the map, because this entry opens the shop and needs no paytable.
    if (modeID == FREE_COINS) {
        PlayClick();
        OpenShop();
        return;
    }
    const auto it = paytables.find(modeID);
    if (it == paytables.end() || !it->second) return;
    PlayClick();
    // The paytable moves to GameRound before the game screen is loaded. The emptied entry is then
    // erased, so a second press before the screen changes finds nothing and cannot replace
    // CurrentPaytable with an empty one.
    GameRound::CurrentPaytable = std::move(it->second);
    paytables.erase(it);
    // Clears the mark that BadgeNew reads in Start, so a badge with this ID is hidden the next
    // time it starts.
    PrefKeys::ShowBadge(modeID).Set(0);
    Engine::Get().LoadScreen("game");
}

void ModeSelection::AllGamesPressed() {
    PlayClick();
    Engine::Get().LoadScreen("gameLibrary");
}

void ModeSelection::BuyCoinsPressed() {
    PlayClick();
    HLY::analytics.TrackEvent(AnalyticsEventCatalogue::ADD_COINS_BUTTON_GAMES_PAGE);
    OpenShop();
}

void ModeSelection::GetFreeCoinsPressed() {
    PlayClick();
    OpenShop();
}

void ModeSelection::CollectCoinsPressed() {
    PlayClick();
    OpenShop();
}

void ModeSelection::OptionsPressed() {
    PlayClick();
    optionsPopup->Show([this] { UpdateCash(); });
}

void ModeSelection::AddFriendsPressed() {
    PlayClick();
    social_->InviteFriends();
}

void ModeSelection::XPMButtonPressed() {
    HLY::analytics.TrackEvent(AnalyticsEventCatalogue::XPM_BUTTON_GAMES_PAGE);
    CrossPromotion::OpenClickThrough();
}

// Silences the ambient loop and shows the ad. The handler has to remove itself, but its token is
// known only once Add has returned; both sides therefore share the token through a pointer, which
// the handler's own copy keeps alive after this method ends.
void ModeSelection::ShowInterstitial() {
    SetAmbientForAd(0.0f);
    // The close gives the music back and ends the subscription, also when this screen has gone
    // by then: nothing of the screen is needed for it.
    auto token = std::make_shared<AdEventHandler::Token>(0);
    *token = HLY::ads.OnInterstitialAdClosedEvent.Add([token] {
        // Without the removal, the handler would run again at the close of each later
        // interstitial.
        HLY::ads.OnInterstitialAdClosedEvent.Remove(*token);
        SetAmbientForAd(1.0f);
    });
    try {
        HLY::ads.ShowInterstitialAd();
    } catch (const std::exception& e) {
        Log::Error(std::string("The interstitial cannot be shown: ") + e.what());
        // An ad that failed to show cannot be relied on to report a close, so the handler's two
        // steps are done here by hand.
        HLY::ads.OnInterstitialAdClosedEvent.Remove(*token);
        SetAmbientForAd(1.0f);
    }
}

void BadgeNew::Configure(const nlohmann::json& fields) {
    badgeID = ReadString(fields, "badgeID", badgeID);
}

void BadgeNew::Start() {
    // Read once, at the start: a mark cleared later does not hide a badge already on screen. The
    // badgeID has to equal the mode's ID for a press on that mode to clear it.
    if (PrefKeys::ShowBadge(badgeID).Get() == 0) element().SetActive(false);
}

VP_REGISTER_COMPONENT(ModeSelection);
VP_REGISTER_COMPONENT(BadgeNew);

}  // namespace vp
