#pragma once

#include <string>
#include <vector>

#include "engine/AtomicEvent.h"

namespace vp {

// An error the mediation SDK reports with a failed load or show.
struct MediationError {
    int code = 0;
    std::string description;
    // The error's own text form.
    std::string ToString() const {
        return "code: " + std::to_string(code) + ", description: " + description;
    }
};

enum class MediationAdUnit { RewardedVideo, Interstitial, OfferWall };

namespace services {

// The ad-mediation SDK: rewarded videos and interstitials from several networks. Its answers
// arrive as events on the main thread, never inside the call that caused them. Rewarded videos
// load by themselves once the SDK is initialised with that unit, and again after each show;
// interstitials load on request.
class AdMediation {
  public:
    static constexpr const char* kName = "ad mediation";

    virtual ~AdMediation() = default;

    // The app key is a secret of the account: kept, never logged.
    virtual void Init(const std::string& appKey, const std::vector<MediationAdUnit>& units) = 0;
    virtual void ShouldPauseGameWhileAdShows(bool pause) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded-video events.
    AtomicEvent<> onRewardedVideoAdOpenedEvent;
    AtomicEvent<const std::string&> onRewardedVideoAdRewardedEvent;  // the placement name
    AtomicEvent<> onRewardedVideoAdClosedEvent;
    AtomicEvent<bool> onRewardedVideoAvailabilityChangedEvent;
    AtomicEvent<> onRewardedVideoAdStartedEvent;
    AtomicEvent<> onRewardedVideoAdEndedEvent;
    AtomicEvent<const MediationError&> onRewardedVideoAdShowFailedEvent;
    // Interstitial events.
    AtomicEvent<const MediationError&> onInterstitialAdLoadFailedEvent;
    AtomicEvent<> onInterstitialAdShowSucceededEvent;
    AtomicEvent<const MediationError&> onInterstitialAdShowFailedEvent;
    AtomicEvent<> onInterstitialAdClickedEvent;
    AtomicEvent<> onInterstitialAdClosedEvent;
};

}  // namespace services
}  // namespace vp
