/*
 * Picks the pair of ad handlers for the platform, gives them their ad ids from the configuration,
 * and turns their callbacks into events that others can subscribe to. A show passes through a
 * handler to the SDK and returns through the callback to one of the closed methods, which raises
 * the matching event. Before initialisation, shows do nothing and readiness is false. An empty id
 * is accepted by Init and raises an exception only when an ad is shown or its readiness is asked.
 */
#include "Halyard/Ads/AdManager.h"

#include "Halyard/Ads/AdNetworkHelper.h"
#include "Halyard/CurrentPlatform.h"
#include "Halyard/MissingValueInConfigurationException.h"
#include "engine/EngineContext.h"
#include "services/AdMediation.h"
#include "services/AdNetwork.h"
#include "services/Services.h"

namespace vp {

AdManager& AdManager::instance() {
    // The SDKs are made first so that they go last: the handlers unsubscribe from them when
    // the service goes at the end of the process.
    services::Get<services::AdMediation>();
    services::Get<services::AdNetwork>();
    return EngineContext::Current().Get<AdManager>();
}

// Can run again with another configuration: handlers, id tables and chosen ids are all replaced.
// Callbacks still waiting in the old handlers go with them.
void AdManager::Init(const AdConfiguration& configuration) {
    configuration_ = configuration;
    const std::string& platform = CurrentPlatform::instance().platform();
    // The old handlers go before the new ones subscribe to the SDKs.
    unskippableVideoHandler.reset();
    interstitialAdHandler.reset();
    if (platform == CurrentPlatform::FIREOS) {
        services::AdNetwork& sdk = services::Get<services::AdNetwork>();
        sdk.SetAppKey(configuration.adNetworkSdkKey);
        sdk.Initialize();
        // The SDK's messages go to the scene object named AdNetworkHelper.
        sdk.SetEventReceiver([](const std::string& ev) {
            // The helper is looked up at each event instead of being captured, so one that enters
            // the scene later still receives events. With none in the scene, the event is dropped.
            if (AdNetworkHelper* helper = AdNetworkHelper::Find())
                helper->onAdNetworkEventReceived(ev);
        });
        unskippableVideoHandler = std::make_unique<UnskippableVideoAdHandlerNetwork>();
        interstitialAdHandler = std::make_unique<InterstitialAdHandlerNetwork>();
    } else {
        unskippableVideoHandler = std::make_unique<UnskippableVideoAdHandlerMediation>();
        interstitialAdHandler = std::make_unique<InterstitialAdHandlerMediation>();
    }
    const auto& video = configuration.unskippableVideoAd;
    // The editor has no ids of its own and uses those of iOS.
    videoAdIDs = {{std::string(CurrentPlatform::IOS), video.iOSID},
                  {std::string(CurrentPlatform::ANDROID), video.androidID},
                  {std::string(CurrentPlatform::FIREOS), video.kindleFireID},
                  {std::string(CurrentPlatform::EDITOR), video.iOSID}};
    const auto& inter = configuration.intersitialAd;
    interstitialAdIDs = {{std::string(CurrentPlatform::IOS), inter.iOSID},
                         {std::string(CurrentPlatform::ANDROID), inter.androidID},
                         {std::string(CurrentPlatform::FIREOS), inter.kindleFireID},
                         {std::string(CurrentPlatform::EDITOR), inter.iOSID}};
    // A platform outside the four keys makes at() throw std::out_of_range, so a new platform needs
    // an entry in both tables.
    unskippableVideoAdID = videoAdIDs.at(platform);
    interstitialAdID = interstitialAdIDs.at(platform);
    // On the mediation platforms the video handler initialises the SDK, so it goes first.
    unskippableVideoHandler->Init(unskippableVideoAdID);
    interstitialAdHandler->Init(interstitialAdID);
}

// Keeps the handlers and ids, so a callback already stored in a handler survives the retry. The
// order is that of Init, video first.
void AdManager::RetryInit() {
    if (!IsInitialised()) return;
    unskippableVideoHandler->Init(unskippableVideoAdID);
    interstitialAdHandler->Init(interstitialAdID);
}

void AdManager::ShowInterstitialAd() {
    if (!IsInitialised()) return;
    if (interstitialAdID.empty())
        throw MissingValueInConfigurationException("interstitialAdID not found in AdConfiguration");
    // The handler keeps this lambda, which is sound because the manager owns the handler.
    interstitialAdHandler->ShowAd([this] { OnInterstitialAdClosed(); });
}

void AdManager::ShowUnskippableVideoAd() {
    if (!IsInitialised()) return;
    if (unskippableVideoAdID.empty()) {
        throw MissingValueInConfigurationException(
            "unskippableVideoAdID not found in AdConfiguration");
    }
    unskippableVideoHandler->ShowAd(
        [this](bool finished) { OnUnskippableVideoAdClosed(finished); });
}

// False before initialisation, but an exception afterwards if the id is empty, so even this query
// can throw.
bool AdManager::IsInterstitialAdReady() {
    if (!IsInitialised()) return false;
    if (interstitialAdID.empty())
        throw MissingValueInConfigurationException("interstitialAdID not found in AdConfiguration");
    return interstitialAdHandler->IsReady();
}

bool AdManager::IsUnskippableVideoAdReady() {
    if (!IsInitialised()) return false;
    if (unskippableVideoAdID.empty()) {
        throw MissingValueInConfigurationException(
            "unskippableVideoAdID not found in AdConfiguration");
    }
    return unskippableVideoHandler->IsReady();
}

// Also reached when a show failed, so subscribers cannot take the event as proof that an ad was
// seen.
void AdManager::OnInterstitialAdClosed() {
    OnInterstitialAdClosedEvent.Raise();
}

// With mediation, a reward arriving after the close raises the aborted event first and the
// finished event second for the same video.
void AdManager::OnUnskippableVideoAdClosed(bool finished) {
    if (finished) {
        OnUnskippableVideoAdFinishedEvent.Raise();
    } else {
        OnUnskippableVideoAdAbortedEvent.Raise();
    }
}

// Called by the mediation video handler when playback starts, not by ShowUnskippableVideoAd.
void AdManager::OnUnskippableVideoAdOpened() {
    OnUnskippableVideoAdOpenedEvent.Raise();
}

}  // namespace vp
