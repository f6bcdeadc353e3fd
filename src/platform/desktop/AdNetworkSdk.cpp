/*
 * Queues its answers in calls_ and lets Update release them, so a load or show call returns before
 * the receiver hears of it. Load and BeginShow serve both ad kinds through a pointer to the kind's
 * ready flag. A load sets that flag when its delay runs out and a show clears it, so a further
 * show needs a fresh load. AdPresenter does the drawing, and its callbacks come back here as
 * further queued events.
 */
#include "platform/desktop/AdNetworkSdk.h"

#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "platform/desktop/AdPresenter.h"

namespace vp {

AdNetworkSdk& AdNetworkSdk::Instance() {
    return EngineContext::Current().Get<AdNetworkSdk>();
}

void AdNetworkSdk::SetAppKey(const std::string& key) {
    appKey_ = key;
}

bool AdNetworkSdk::IsWellFormedKey(std::string_view key) {
    if (key.size() != 86) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void AdNetworkSdk::Initialize() {
    // The key itself is a secret: only its form is reported.
    if (appKey_.empty()) {
        Log::Warning("Ad network: initialised without an SDK key");
    } else if (!IsWellFormedKey(appKey_)) {
        Log::Warning("Ad network: the SDK key is not 86 letters, digits, '-' or '_'");
    }
    initialized_ = true;
}

void AdNetworkSdk::SetEventReceiver(std::function<void(const std::string&)> receiver) {
    receiver_ = std::move(receiver);
}

void AdNetworkSdk::Send(const std::string& ev) {
    // Delivered on a later frame, as the SDK's messages are.
    calls_.After(0, [this, ev] {
        // The receiver is looked up at delivery: the event goes to whichever is set by then, and
        // is dropped when there is none.
        if (receiver_) receiver_(ev);
    });
}

void AdNetworkSdk::Load(const AdStandInOptions& o, bool AdNetworkSdk::*ready, const char* loaded,
                        const char* failed) {
    // The options are copied, so changing them does not affect a load under way. Initialisation
    // and the network are checked only when the delay ends, so a load requested before Initialize
    // can still succeed.
    calls_.After(o.loadSeconds, [this, o, ready, loaded, failed] {
        const bool ok = initialized_ && Network::IsReachable() && o.fill && !o.loadFailure;
        // Set before the event goes out, so a receiver may show the ad from inside its loaded
        // event. A failed load clears the flag too.
        this->*ready = ok;
        if (receiver_) receiver_(ok ? loaded : failed);
    });
}

void AdNetworkSdk::PreloadInterstitial() {
    ++interstitialLoadRequests;
    Load(interstitialOptions, &AdNetworkSdk::interstitialReady_, "LOADEDINTER", "LOADINTERFAILED");
}

bool AdNetworkSdk::BeginShow(const AdStandInOptions& o, bool AdNetworkSdk::*ready,
                             const char* failed, const char* displayed) {
    // Showing without a loaded ad is silent: no event is queued.
    if (!(this->*ready)) return false;
    this->*ready = false;
    // Queued before the presenter starts, so the displayed event precedes the hidden one.
    Send(o.showFailure ? failed : displayed);
    return !o.showFailure;
}

void AdNetworkSdk::ShowInterstitial() {
    if (!BeginShow(interstitialOptions, &AdNetworkSdk::interstitialReady_, "SHOWINTERFAILED",
                   "DISPLAYEDINTER"))
        return;
    AdPresenter::Current().ShowInterstitial([this] { Send("HIDDENINTER"); });
}

void AdNetworkSdk::LoadRewardedAd() {
    ++rewardedLoadRequests;
    Load(rewardedOptions, &AdNetworkSdk::rewardedReady_, "LOADEDREWARDED", "LOADREWARDEDFAILED");
}

void AdNetworkSdk::ShowRewardedAd() {
    if (!BeginShow(rewardedOptions, &AdNetworkSdk::rewardedReady_, "SHOWREWARDEDFAILED",
                   "DISPLAYEDREWARDED"))
        return;
    const bool rewardAfterClose = rewardedOptions.rewardAfterClose;
    // A video that ends normally queues two events in the order chosen by the copied option. An
    // aborted one queues only the hidden event and so gives no reward.
    AdPresenter::Current().ShowRewarded(
        rewardedOptions.videoSeconds,
        [this, rewardAfterClose] {
            if (rewardAfterClose) {
                Send("HIDDENREWARDED");
                Send("REWARDAPPROVEDINFO");
            } else {
                Send("REWARDAPPROVEDINFO");
                Send("HIDDENREWARDED");
            }
        },
        [this] { Send("HIDDENREWARDED"); });
}

void AdNetworkSdk::Update(float dt) {
    calls_.Update(dt);
}

}  // namespace vp
