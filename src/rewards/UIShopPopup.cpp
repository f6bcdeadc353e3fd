/*
 * Runs the shop popup from opening to closing. Show keeps the opener's cash refresh, subscribes to
 * the ad events and fills the labels; Update then keeps the gift countdown and the wait for a
 * video going, until Hide or OnDestroy unsubscribes. The gift is paid here, but a video is only
 * requested here: the request ends with an ad event, the timeout or a call of AnnounceVideoReward.
 * The activity indicator doubles as the flag for a request in progress.
 */
#include "rewards/UIShopPopup.h"

#include <nlohmann/json.hpp>

#include "Halyard/CurrentPlatform.h"
#include "Halyard/HLY.h"
#include "engine/Element.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "engine/Time.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "rewards/CoinGift.h"
#include "screens/ScreenHelpers.h"
#include "screens/UIGotCoinsPopup.h"
#include "services/AdMediation.h"
#include "services/Services.h"
#include "sound/SoundManager.h"

namespace vp {

namespace {
bool OnFireOS() {
    return CurrentPlatform::instance().platform() == CurrentPlatform::FIREOS;
}

// Changes the shared bankroll and stores it at once, so callers can refresh the cash display
// straight afterwards.
void PayCoins(std::int64_t amount) {
    GameRound::coins = AddToBankroll(GameRound::coins, amount);
    GameRound::SaveCoins();
}
}  // namespace

void UIShopPopup::Configure(const nlohmann::json& fields) {
    if (fields.is_object()) {
        const auto it = fields.find("requestTimeoutSeconds");
        if (it != fields.end()) {
            // 0 is refused and 600 accepted; a missing field keeps the default, while a wrong type
            // or range throws instead of being ignored.
            if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 600) {
                requestTimeoutSeconds_ = it->get<float>();
            } else {
                throw std::invalid_argument("requestTimeoutSeconds must be 0 to 600 seconds");
            }
        }
    }
}

void UIShopPopup::Awake() {
    BindReferences();  // others show it while it is hidden
    RegisterCloseHandler();
    RegisterHandler("CollectCoinsButtonPressed", [this] { CollectCoinsButtonPressed(); });
    RegisterHandler("WatchVideoButtonPressed", [this] { WatchVideoButtonPressed(); });
}

void UIShopPopup::Show(std::function<void()> cashRefresh) {
    ShowElement();
    gotCoinsPopup->Hide();
    updateCash = std::move(cashRefresh);
    secCounter = 0.0f;
    activityIndicator->SetActive(false);
    // Safe to repeat: a second Show without a Hide replaces the refresh callback but adds no
    // second set of handlers.
    Subscribe();
    UpdateVideoButton();
    RefreshGiftLabel();
    RefreshValueLines();
}

void UIShopPopup::RefreshValueLines() {
    if (giftValueText_ != nullptr)
        giftValueText_->SetText(CoinsInMeterUnits(CoinGift::coinsPerGift, GameRound::coinsPerBet));
    if (videoValueText_ != nullptr)
        videoValueText_->SetText(CoinsInMeterUnits(COINS_PER_VIDEO, GameRound::coinsPerBet));
}

void UIShopPopup::Hide() {
    Unsubscribe();
    UIPopup::Hide();
}

void UIShopPopup::OnDestroy() {
    Unsubscribe();
}

bool UIShopPopup::IsRequestingVideo() const {
    // There is no separate flag, so whatever switches the indicator off also stops the timeout in
    // Update and lets the close button work again.
    return activityIndicator->ActiveSelf();
}

void UIShopPopup::CloseButtonPressed() {
    if (IsRequestingVideo()) return;
    PlayClick();
    Hide();
}

void UIShopPopup::LateUpdate() {
    // While the coins-received popup shows, the back key is left to it.
    if (IsShowing() && Input::GetBackKey() && !gotCoinsPopup->IsShowing()) CloseButtonPressed();
}

void UIShopPopup::RefreshGiftLabel() {
    const int remaining = CoinGift::getInstance().getRemainingSeconds();
    if (remaining != 0) {
        CollectCoinsText->SetText("NEXT BONUS:\n" + CoinGift::FormatCountdown(remaining));
    } else {
        CollectCoinsText->SetText("COLLECT " + std::to_string(CoinGift::coinsPerGift) + " COINS");
    }
}

void UIShopPopup::Update() {
    RefreshGiftLabel();
    // Fire OS gets no availability subscription (see Subscribe), so the button is polled every 2
    // seconds of game time instead.
    if (OnFireOS()) {
        secCounter += Time::DeltaTime();
        if (secCounter >= 2.0f) {
            secCounter = 0.0f;
            UpdateVideoButton();
        }
    }
    if (IsRequestingVideo()) {
        // Real time: an ad on screen may have stopped the game's clock.
        requestSeconds_ += Time::UnscaledDeltaTime();
        if (requestSeconds_ >= requestTimeoutSeconds_) {
            Log::Warning("The rewarded video did not answer; the request is given up");
            // This switches the indicator off, so the timeout fires once per request.
            OnVideoAborted();
        }
    }
}

void UIShopPopup::UpdateVideoButton() {
    bool ready = false;
    try {
        // If the ad service throws, ready stays false and the button is merely disabled; the shop
        // and its gift go on working.
        ready = HLY::ads.IsUnskippableVideoAdReady();
    } catch (const std::exception& e) {
        Log::Error(std::string("Rewarded videos are unavailable: ") + e.what());
    }
    WatchVideoButton->SetInteractable(ready && Network::IsReachable());
}

void UIShopPopup::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    abortedToken_ = HLY::ads.OnUnskippableVideoAdAbortedEvent.Add([this] { OnVideoAborted(); });
    openedToken_ = HLY::ads.OnUnskippableVideoAdOpenedEvent.Add([this] { OnVideoOpened(); });
    if (!OnFireOS()) {
        availabilityToken_ =
            services::Get<services::AdMediation>().onRewardedVideoAvailabilityChangedEvent.Add(
                [this](bool) { UpdateVideoButton(); });
    }
}

void UIShopPopup::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    HLY::ads.OnUnskippableVideoAdAbortedEvent.Remove(abortedToken_);
    HLY::ads.OnUnskippableVideoAdOpenedEvent.Remove(openedToken_);
    // Empty on Fire OS, where Subscribe never fills it. The reset keeps a later Unsubscribe from
    // removing an old token.
    if (availabilityToken_) {
        services::Get<services::AdMediation>().onRewardedVideoAvailabilityChangedEvent.Remove(
            *availabilityToken_);
        availabilityToken_.reset();
    }
}

void UIShopPopup::CollectCoinsButtonPressed() {
    PlayClick();
    // The label is no guard, so the time is checked again here: a press during the countdown
    // clicks but pays nothing.
    if (CoinGift::getInstance().getRemainingSeconds() != 0) return;
    HLY::analytics.TrackEvent(AnalyticsEventCatalogue::BONUS_COLLECTED);
    PlayGameSound("win3");
    PayCoins(CoinGift::coinsPerGift);
    if (updateCash) updateCash();
    gotCoinsPopup->Show(CoinGift::coinsPerGift);
    CoinGift::getInstance().receiveGift();
    // Comes after receiveGift, so that the label is built from the remaining time as the gift just
    // taken leaves it.
    RefreshGiftLabel();
}

void UIShopPopup::WatchVideoButtonPressed() {
    PlayClick();
    HLY::analytics.TrackEvent(AnalyticsEventCatalogue::VIDEOS_INITIATED);
    activityIndicator->SetActive(true);
    requestSeconds_ = 0.0f;
    // The reward is paid, and the music given back, by an object that outlives this popup.
    VideoReward::Ensure();
    // The request state and the silence are set before the ad call, so that a failure inside it
    // finds everything in place for OnVideoAborted to undo.
    SetAmbientForAd(0.0f);
    try {
        HLY::ads.ShowUnskippableVideoAd();
    } catch (const std::exception& e) {
        Log::Error(std::string("The rewarded video cannot be shown: ") + e.what());
        OnVideoAborted();
    }
}

void UIShopPopup::EndRequest() {
    SetAmbientForAd(1.0f);
    activityIndicator->SetActive(false);
}

void UIShopPopup::OnVideoOpened() {
    // The video has answered: the timeout stops counting, however long the video runs, and the
    // popup may be closed. The ambient sound stays off until the video ends.
    activityIndicator->SetActive(false);
}

// VideoReward calls this after adding and storing the coins, so updateCash already shows the new
// balance; paying here as well would count the video twice.
void UIShopPopup::AnnounceVideoReward() {
    EndRequest();
    PlayGameSound("win3");
    if (updateCash) updateCash();
    gotCoinsPopup->Show(COINS_PER_VIDEO);
    UpdateVideoButton();
}

void UIShopPopup::OnVideoAborted() {
    Log::Info("VIDEO ABORTED");
    EndRequest();
    UpdateVideoButton();
}

VP_REGISTER_COMPONENT(UIShopPopup);

}  // namespace vp
