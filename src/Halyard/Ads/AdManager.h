#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Halyard/Ads/AdConfiguration.h"
#include "Halyard/Ads/AdHandlers.h"
#include "engine/AtomicEvent.h"

namespace vp {

class EngineContext;

using AdEventHandler = AtomicEvent<>;

// The ad service (HLY::ads): interstitials and rewarded ("unskippable") videos through one
// handler of each kind, chosen by platform at Init: the ad network on Fire OS, the mediation
// SDK elsewhere.
//
//   token = HLY::ads.OnInterstitialAdClosedEvent.Add([&] { ...; Remove(token); });
//   if (HLY::ads.IsInterstitialAdReady()) HLY::ads.ShowInterstitialAd();
class AdManager {
  public:
    static AdManager& instance();

    AdEventHandler OnInterstitialAdClosedEvent;
    AdEventHandler OnUnskippableVideoAdFinishedEvent;
    AdEventHandler OnUnskippableVideoAdAbortedEvent;
    AdEventHandler OnUnskippableVideoAdOpenedEvent;

    void Init(const AdConfiguration& configuration);
    // Runs both handlers' Init again (once, after an offline start).
    void RetryInit();

    // An empty unit id for the current platform raises MissingValueInConfigurationException
    // ("interstitialAdID not found in AdConfiguration", "unskippableVideoAdID not found in
    // AdConfiguration"). Before Init, readiness is false and shows do nothing.
    void ShowInterstitialAd();
    void ShowUnskippableVideoAd();
    bool IsInterstitialAdReady();
    bool IsUnskippableVideoAdReady();

    void OnInterstitialAdClosed();
    void OnUnskippableVideoAdClosed(bool finished);
    void OnUnskippableVideoAdOpened();

    bool IsInitialised() const { return interstitialAdHandler != nullptr; }
    const std::optional<AdConfiguration>& configuration() const { return configuration_; }

    std::map<std::string, std::string, std::less<>> videoAdIDs;
    std::map<std::string, std::string, std::less<>> interstitialAdIDs;
    std::unique_ptr<IUnskippableVideoAdHandler> unskippableVideoHandler;
    std::unique_ptr<IInterstitialAdHandler> interstitialAdHandler;
    std::string unskippableVideoAdID;
    std::string interstitialAdID;

  private:
    // Each engine context makes its own.
    friend class EngineContext;
    AdManager() = default;

    std::optional<AdConfiguration> configuration_;
};

}  // namespace vp
