/*
 * Adapts two ad SDKs, the direct network and the mediation layer, to the same pair of handler
 * interfaces. ShowAd stores the caller's callback in the handler, and a later SDK event runs it.
 * The network handlers fill callback slots on the AdNetworkHelper found in the scene, while the
 * mediation handlers subscribe to SDK events and keep the tokens. Both kinds register functions
 * that capture this, so the destructors have to take them back. Init must come before the first
 * show, and for mediation the video handler's Init must precede the interstitial's, because it
 * starts the SDK for both.
 */
#include "Halyard/Ads/AdHandlers.h"

#include <chrono>

#include "Halyard/Ads/AdManager.h"
#include "Halyard/Ads/AdNetworkHelper.h"
#include "engine/Log.h"
#include "services/AdMediation.h"
#include "services/AdNetwork.h"
#include "services/Services.h"

namespace vp {

namespace {
services::AdNetwork& Network() {
    return services::Get<services::AdNetwork>();
}
services::AdMediation& Mediation() {
    return services::Get<services::AdMediation>();
}
}  // namespace

// ---- ad network (Fire OS) ----

InterstitialAdHandlerNetwork::~InterstitialAdHandlerNetwork() {
    // The slots are cleared only on the helper that Init filled. The stored pointer is compared
    // and never followed, so a helper that has since left the scene does no harm. The extra null
    // test matters because two null pointers also compare equal.
    if (AdNetworkHelper* helper = AdNetworkHelper::Find(); helper == adNetworkHelper && helper) {
        helper->interstitialAdClosed = nullptr;
        helper->interstitialAdLoadFailed = nullptr;
        helper->interstitialAdShowFailed = nullptr;
    }
}

// The id is only kept in adID; the preload call takes none. If no helper is found, the preload
// still goes out, but no event will reach this handler until Init runs again with a helper in the
// scene.
void InterstitialAdHandlerNetwork::Init(const std::string& id) {
    adID = id;
    adNetworkHelper = AdNetworkHelper::Find();
    if (adNetworkHelper != nullptr) {
        adNetworkHelper->interstitialAdClosed = [this] { OnClosed(); };
        adNetworkHelper->interstitialAdLoadFailed = [this] { OnLoadFailed(); };
        // A show that fails ends the ad as a close does: preload the next, call back.
        adNetworkHelper->interstitialAdShowFailed = [this] { OnClosed(); };
    } else {
        Log::Error("Ads: no AdNetworkHelper in the scene; interstitial events are not received");
    }
    // Requested after the slots are filled, so a failure reported during the call already finds
    // its reaction.
    Network().PreloadInterstitial();
}

// The callback is stored before the SDK is asked to show, so an event raised during the call finds
// it. It replaces the callback of any earlier show.
void InterstitialAdHandlerNetwork::ShowAd(std::function<void()> callback) {
    OnAdClosed = std::move(callback);
    Network().ShowInterstitial();
}

bool InterstitialAdHandlerNetwork::IsReady() {
    return Network().IsInterstitialReady();
}

// Reached after a close and after a failed show alike. OnAdClosed is empty until the first ShowAd,
// and calling an empty std::function throws, hence the test.
void InterstitialAdHandlerNetwork::OnClosed() {
    Network().PreloadInterstitial();
    if (OnAdClosed) OnAdClosed();
}

// Only logged: the next preload is requested by the next close, failed show or Init.
void InterstitialAdHandlerNetwork::OnLoadFailed() {
    Log::Info("InterstitialFailedToLoad!");
}

UnskippableVideoAdHandlerNetwork::~UnskippableVideoAdHandlerNetwork() {
    // Same guard as in the interstitial handler. The two handlers own different slots, so either
    // may be destroyed first.
    if (AdNetworkHelper* helper = AdNetworkHelper::Find(); helper == adNetworkHelper && helper) {
        helper->videoAdClosed = nullptr;
        helper->videoAdLoadFailed = nullptr;
        helper->videoAdShowFailed = nullptr;
    }
}

void UnskippableVideoAdHandlerNetwork::Init(const std::string& /*adID*/) {
    adNetworkHelper = AdNetworkHelper::Find();
    if (adNetworkHelper != nullptr) {
        adNetworkHelper->videoAdClosed = [this] { OnClosed(); };
        // A function that does nothing, so that the slot still holds something callable; failed
        // video loads pass silently.
        adNetworkHelper->videoAdLoadFailed = [] {};
        adNetworkHelper->videoAdShowFailed = [this] { OnShowFailed(); };
    } else {
        Log::Error("Ads: no AdNetworkHelper in the scene; rewarded-video events are not received");
    }
    Network().LoadRewardedAd();
}

void UnskippableVideoAdHandlerNetwork::ShowAd(std::function<void(bool)> callback) {
    OnVideoFinishedcallback = std::move(callback);
    services::AdNetwork& sdk = Network();
    if (sdk.IsRewardedAdReady()) sdk.ShowRewardedAd();
}

bool UnskippableVideoAdHandlerNetwork::IsReady() {
    return Network().IsRewardedAdReady();
}

// The next ad is requested before the callback runs, so the request is already made whatever the
// callback does.
void UnskippableVideoAdHandlerNetwork::OnClosed() {
    Network().LoadRewardedAd();
    // On this network every closed rewarded ad counts as watched.
    if (OnVideoFinishedcallback) OnVideoFinishedcallback(true);
}

void UnskippableVideoAdHandlerNetwork::OnShowFailed() {
    // Nothing was watched: the request ends without the reward, and the next ad is loaded.
    Network().LoadRewardedAd();
    if (OnVideoFinishedcallback) OnVideoFinishedcallback(false);
}

// ---- ad mediation ----

InterstitialAdHandlerMediation::~InterstitialAdHandlerMediation() {
    Unsubscribe();
}

// The flag, not the token values, tells whether there is anything to remove. Clearing it makes a
// second call do nothing, so Init and the destructor can both call this freely.
void InterstitialAdHandlerMediation::Unsubscribe() {
    if (!subscribed_) return;
    services::AdMediation& sdk = Mediation();
    sdk.onInterstitialAdLoadFailedEvent.Remove(loadFailed_);
    sdk.onInterstitialAdShowSucceededEvent.Remove(showSucceeded_);
    sdk.onInterstitialAdShowFailedEvent.Remove(showFailed_);
    sdk.onInterstitialAdClickedEvent.Remove(clicked_);
    sdk.onInterstitialAdClosedEvent.Remove(closed_);
    subscribed_ = false;
}

void InterstitialAdHandlerMediation::Init(const std::string& /*adID*/) {
    // The SDK was initialised by the rewarded-video handler. A second Init replaces the
    // reactions of the first rather than adding to them.
    Unsubscribe();
    services::AdMediation& sdk = Mediation();
    loadFailed_ = sdk.onInterstitialAdLoadFailedEvent.Add(
        [this](const MediationError& e) { OnLoadFailed(e); });
    showSucceeded_ = sdk.onInterstitialAdShowSucceededEvent.Add([this] { OnShowSucceeded(); });
    showFailed_ = sdk.onInterstitialAdShowFailedEvent.Add(
        [this](const MediationError& e) { OnShowFailed(e); });
    clicked_ = sdk.onInterstitialAdClickedEvent.Add([this] { OnClicked(); });
    closed_ = sdk.onInterstitialAdClosedEvent.Add([this] { OnClosed(); });
    subscribed_ = true;
    // The age is counted from the request, not from the moment the ad arrives.
    interstitialLoadedTime = Clock::Now();
    sdk.LoadInterstitial();
}

void InterstitialAdHandlerMediation::ShowAd(std::function<void()> callback) {
    OnAdClosed = std::move(callback);
    Mediation().ShowInterstitial();
}

bool InterstitialAdHandlerMediation::IsReady() {
    return Mediation().IsInterstitialReady();
}

// The cast to minutes drops the remainder: at 59 min 59 s the count is 59 and the ad is kept, at
// 60 min it is 60 and a new one is requested. The time restarts with the request, so a call one
// minute later counts 1 and does not ask again.
void InterstitialAdHandlerMediation::CheckIfInterstitialNeedsReload() {
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(Clock::Now() - interstitialLoadedTime)
            .count();
    Log::Info("Interstitial loaded for " + std::to_string(minutes) + " minutes.");
    if (minutes >= 60) {
        interstitialLoadedTime = Clock::Now();
        Mediation().LoadInterstitial();
    }
}

// interstitialLoadedTime stays as it was, so the hourly check goes on counting from the request
// that failed.
void InterstitialAdHandlerMediation::OnLoadFailed(const MediationError& error) {
    Log::Info("InterstitialLoadFailedEvent, code: " + std::to_string(error.code) +
              ", description : " + error.description);
}

void InterstitialAdHandlerMediation::OnShowSucceeded() {
    Log::Info("InterstitialShowSuccessEvent");
}

void InterstitialAdHandlerMediation::OnShowFailed(const MediationError& error) {
    Log::Info("InterstitialShowFailEvent, code :  " + std::to_string(error.code) +
              ", description : " + error.ToString());
    // Nothing went on screen, but the screen that asked has muted its music and waits for the
    // close: a failed show ends the ad as a close does, and the next interstitial is loaded.
    OnClosed();
}

void InterstitialAdHandlerMediation::OnClicked() {
    Log::Info("InterstitialAdClickedEvent");
}

// The shown ad is used up, so the age restarts together with the request for its successor. The
// caller hears of the close last.
void InterstitialAdHandlerMediation::OnClosed() {
    interstitialLoadedTime = Clock::Now();
    Mediation().LoadInterstitial();
    if (OnAdClosed) OnAdClosed();
}

// Subscribing here rather than in Init matters because Init can run again on the same handler;
// done there, each event would then be handled twice.
UnskippableVideoAdHandlerMediation::UnskippableVideoAdHandlerMediation() {
    services::AdMediation& sdk = Mediation();
    opened_ = sdk.onRewardedVideoAdOpenedEvent.Add([this] { OnAdOpened(); });
    rewarded_ = sdk.onRewardedVideoAdRewardedEvent.Add(
        [this](const std::string& placement) { OnAdRewarded(placement); });
    closed_ = sdk.onRewardedVideoAdClosedEvent.Add([this] { OnAdClosed(); });
    availability_ = sdk.onRewardedVideoAvailabilityChangedEvent.Add(
        [this](bool available) { OnAvailabilityChanged(available); });
    started_ = sdk.onRewardedVideoAdStartedEvent.Add([this] { OnVideoStarted(); });
    ended_ = sdk.onRewardedVideoAdEndedEvent.Add([this] { OnVideoEnded(); });
    showFailed_ = sdk.onRewardedVideoAdShowFailedEvent.Add(
        [this](const MediationError& e) { OnShowFailed(e); });
}

// Needs the mediation service to be alive still, which is why AdManager::instance creates it
// before the manager.
UnskippableVideoAdHandlerMediation::~UnskippableVideoAdHandlerMediation() {
    services::AdMediation& sdk = Mediation();
    sdk.onRewardedVideoAdOpenedEvent.Remove(opened_);
    sdk.onRewardedVideoAdRewardedEvent.Remove(rewarded_);
    sdk.onRewardedVideoAdClosedEvent.Remove(closed_);
    sdk.onRewardedVideoAvailabilityChangedEvent.Remove(availability_);
    sdk.onRewardedVideoAdStartedEvent.Remove(started_);
    sdk.onRewardedVideoAdEndedEvent.Remove(ended_);
    sdk.onRewardedVideoAdShowFailedEvent.Remove(showFailed_);
}

// One call starts the SDK for all three ad units, including the interstitials that the other
// handler loads. No video is requested here, unlike in the network handler.
void UnskippableVideoAdHandlerMediation::Init(const std::string& adID) {
    services::AdMediation& sdk = Mediation();
    sdk.Init(adID, {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial,
                    MediationAdUnit::OfferWall});
    sdk.ShouldPauseGameWhileAdShows(true);
}

void UnskippableVideoAdHandlerMediation::ShowAd(std::function<void(bool)> callback) {
    OnVideoFinishedcallback = std::move(callback);
    // Without this reset, a rewarded video followed by one closed early would report the second as
    // finished too, because OnAdClosed passes on whatever getReward holds.
    getReward = false;
    Mediation().ShowRewardedVideo();
}

// Answers from the SDK itself, not from videoIsReady, which holds the last state an event
// reported.
bool UnskippableVideoAdHandlerMediation::IsReady() {
    return Mediation().IsRewardedVideoAvailable();
}

// The handler interface has a callback only for the end of a video, so the start goes straight to
// the manager. The manager's opened event therefore follows the video's start, not OnAdOpened.
void UnskippableVideoAdHandlerMediation::OnVideoStarted() {
    Log::Info("VideoStartEvent");
    AdManager::instance().OnUnskippableVideoAdOpened();
}

void UnskippableVideoAdHandlerMediation::OnAdOpened() {
    Log::Info("RewardedVideoAdOpenedEvent");
    // Stays true until the close, which lets OnAdRewarded tell a reward during the ad from a late
    // one.
    adIsShowing = true;
}

// In the order opened, rewarded, closed, this only sets getReward and the close reports true, one
// call in all. In the order opened, closed, rewarded, the close reports false and this then
// reports true, so the callback runs twice for one video and must allow for that.
void UnskippableVideoAdHandlerMediation::OnAdRewarded(const std::string& /*placement*/) {
    Log::Info("RewardedVideoAdRewardedEvent");
    getReward = true;
    // A reward after the close: the close reported aborted, this reports finished.
    if (!adIsShowing && OnVideoFinishedcallback) OnVideoFinishedcallback(true);
}

void UnskippableVideoAdHandlerMediation::OnAdClosed() {
    Log::Info("RewardedVideoAdClosedEvent");
    // Cleared before the callback runs, so a reward that arrives from here on counts as late.
    adIsShowing = false;
    if (OnVideoFinishedcallback) OnVideoFinishedcallback(getReward);
}

// Reports false directly without consulting getReward. No new load is requested here, unlike in
// the network handler.
void UnskippableVideoAdHandlerMediation::OnShowFailed(const MediationError& /*error*/) {
    Log::Info("RewardedVideoAdShowFailedEvent");
    if (OnVideoFinishedcallback) OnVideoFinishedcallback(false);
}

void UnskippableVideoAdHandlerMediation::OnAvailabilityChanged(bool available) {
    Log::Info(std::string("VideoAvailabilityChangedEvent: ") + (available ? "True" : "False"));
    videoIsReady = available;
}

void UnskippableVideoAdHandlerMediation::OnVideoEnded() {
    Log::Info("VideoEndEvent");
}

}  // namespace vp
