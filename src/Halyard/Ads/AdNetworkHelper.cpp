/*
 * Connects the ad SDKs to the handlers. SDK messages reach onAdNetworkEventReceived as text; it
 * raises the matching callback, and a load that failed while online also sets a retry flag. Update
 * then drives Tick each frame, which counts frame time while a flag is set and asks the ad network
 * to load again. The two other components keep their objects alive across screens, and one of them
 * also passes the user id and pause state to the mediation SDK.
 */
#include "Halyard/Ads/AdNetworkHelper.h"

#include "Halyard/CurrentPlatform.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "engine/Time.h"
#include "services/AdMediation.h"
#include "services/AdNetwork.h"
#include "services/AdvertisingId.h"
#include "services/Services.h"

namespace vp {

namespace {
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
}  // namespace

// Looks the object up afresh on each call and treats one that is about to be destroyed as absent,
// so callers must check for nullptr.
AdNetworkHelper* AdNetworkHelper::Find() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    Element* object = engine->Find(OBJECT_NAME);
    if (object == nullptr || object->IsDestroyPending()) return nullptr;
    return object->GetComponent<AdNetworkHelper>();
}

void AdNetworkHelper::Start() {
    secCounterVideo = 0;
    secCounterInterstitial = 0;
    element().SurviveScreenLoads();
}

void AdNetworkHelper::Update() {
    Tick(Time::DeltaTime());
}

// Each callback is tested before the call because calling an empty std::function throws. The
// interstitial and rewarded chains are separate, and within a chain the first match wins.
void AdNetworkHelper::onAdNetworkEventReceived(std::string_view ev) {
    // A displayed interstitial needs no action here, but the message is still read for the
    // rewarded part below.
    if (!Contains(ev, "DISPLAYEDINTER")) {
        if (Contains(ev, "HIDDENINTER")) {
            if (interstitialAdClosed) interstitialAdClosed();
        } else if (Contains(ev, "LOADEDINTER")) {
            interstitialLoadFailed = false;
        } else if (ev == "LOADINTERFAILED") {
            Log::Info("FAILED INTERSTITIAL");
            // Offline failures do not set the flag, but the callback below is raised either way.
            if (Network::IsReachable()) interstitialLoadFailed = true;
            if (interstitialAdLoadFailed) interstitialAdLoadFailed();
        } else if (Contains(ev, "SHOWINTERFAILED")) {
            Log::Info("FAILED SHOWING INTERSTITIAL");
            if (interstitialAdShowFailed) interstitialAdShowFailed();
        }
    }
    if (Contains(ev, "REWARDAPPROVEDINFO")) {
        // The approval is only logged; videoAdClosed is raised by the HIDDENREWARDED message.
        Log::Info("REWARD");
    } else if (Contains(ev, "LOADEDREWARDED")) {
        videoLoadFailed = false;
    } else if (Contains(ev, "LOADREWARDEDFAILED")) {
        Log::Info("FAILED VIDEO");
        if (Network::IsReachable()) videoLoadFailed = true;
        if (videoAdLoadFailed) videoAdLoadFailed();
    } else if (Contains(ev, "HIDDENREWARDED")) {
        Log::Info("CLOSED");
        if (videoAdClosed) videoAdClosed();
    } else if (Contains(ev, "SHOWREWARDEDFAILED")) {
        Log::Info("FAILED SHOWING VIDEO");
        if (videoAdShowFailed) videoAdShowFailed();
    }
}

void AdNetworkHelper::Tick(float dt) {
    if (interstitialLoadFailed) {
        secCounterInterstitial += dt;
        // With frames of 2 seconds the counter goes 2, 4, 6 and fires on the third; the extra
        // second is dropped by the reset.
        if (secCounterInterstitial >= RETRY_SECONDS) {
            secCounterInterstitial = 0;
            // Cleared before the request, so one failure gives one retry, and a new failure
            // reported during the call is not wiped out.
            interstitialLoadFailed = false;
            services::Get<services::AdNetwork>().PreloadInterstitial();
        }
    }
    if (videoLoadFailed) {
        secCounterVideo += dt;
        if (secCounterVideo >= RETRY_SECONDS) {
            secCounterVideo = 0;
            videoLoadFailed = false;
            services::Get<services::AdNetwork>().LoadRewardedAd();
        }
    }
}

void AdMediationHelper::Start() {
    element().SurviveScreenLoads();
    // Only Android has an advertising-id service to ask; iOS and the editor skip the lookup.
    if (CurrentPlatform::instance().platform() == CurrentPlatform::ANDROID) {
        // Fire OS has its own platform id, so it does not come here either.
        services::Get<services::AdMediation>().SetUserId(
            services::Get<services::AdvertisingId>().GetAdvertisingId());
    }
}

void AdMediationHelper::OnApplicationFocus(bool hasFocus) {
    OnApplicationPause(!hasFocus);
}

void AdMediationHelper::OnApplicationPause(bool paused) {
    services::Get<services::AdMediation>().OnApplicationPause(paused);
}

void SocialAdsHelper::Start() {
    element().SurviveScreenLoads();
}

VP_REGISTER_COMPONENT(AdNetworkHelper);
VP_REGISTER_COMPONENT(AdMediationHelper);
VP_REGISTER_COMPONENT(SocialAdsHelper);

}  // namespace vp
