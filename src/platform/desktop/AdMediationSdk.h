#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/AdStandInOptions.h"
#include "services/AdMediation.h"

namespace vp {

// Desktop stand-in of the ad-mediation SDK: seven rewarded-video events and five interstitial
// events, raised on the main thread on a later frame. Rewarded videos load by themselves once
// the SDK is initialised with that unit, and again after each show; interstitials load on
// request. Loads fail while the device is offline. Ads go on screen through AdPresenter.
class AdMediationSdk final : public services::AdMediation {
  public:
    static AdMediationSdk& Instance();

    // The app key is a secret of the account: kept, never logged.
    void Init(const std::string& appKey, const std::vector<MediationAdUnit>& units) override;
    void ShouldPauseGameWhileAdShows(bool pause) override { pauseGame_ = pause; }
    void SetUserId(const std::string& id) override { userId_ = id; }
    void OnApplicationPause(bool paused) override { appPaused_ = paused; }

    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;

    void Update(float dt);

    bool IsInitialized() const { return initialized_; }
    bool PausesGame() const { return pauseGame_ && adOnScreen_; }
    bool IsAppPaused() const { return appPaused_; }
    const std::string& UserId() const { return userId_; }
    int initCalls = 0;
    int interstitialLoadRequests = 0;
    AdStandInOptions interstitialOptions;
    AdStandInOptions rewardedOptions;

  private:
    void LoadRewarded();
    std::optional<MediationError> LoadError(const AdStandInOptions& o) const;

    std::string appKey_;
    std::string userId_;
    bool initialized_ = false;
    bool rewardedUnit_ = false;
    bool pauseGame_ = false;
    bool appPaused_ = false;
    bool adOnScreen_ = false;
    bool rewardedAvailable_ = false;
    bool rewardedLoading_ = false;
    bool interstitialReady_ = false;
    DelayedCalls calls_;
};

}  // namespace vp
