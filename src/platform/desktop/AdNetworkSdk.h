#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/desktop/AdStandInOptions.h"
#include "services/AdNetwork.h"

namespace vp {

// Desktop stand-in of the direct ad-network SDK. It reports everything as event strings sent to
// one receiver: "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER",
// "LOADEDREWARDED", "LOADREWARDEDFAILED", "DISPLAYEDREWARDED", "REWARDAPPROVEDINFO",
// "HIDDENREWARDED", and "SHOWINTERFAILED" or "SHOWREWARDEDFAILED" when a show fails.
// Loads fail while the device is offline. Ads go on screen through AdPresenter.
class AdNetworkSdk final : public services::AdNetwork {
  public:
    static AdNetworkSdk& Instance();

    // The SDK key is a secret of the account: kept, never logged.
    void SetAppKey(const std::string& key) override;
    void Initialize() override;
    // An account's key: 86 letters, digits, "-" or "_".
    static bool IsWellFormedKey(std::string_view key);
    void SetEventReceiver(std::function<void(const std::string&)> receiver) override;

    void PreloadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;

    void LoadRewardedAd() override;
    bool IsRewardedAdReady() const override { return rewardedReady_; }
    void ShowRewardedAd() override;

    void Update(float dt);

    bool IsInitialized() const { return initialized_; }
    bool HasAppKey() const { return !appKey_.empty(); }
    int interstitialLoadRequests = 0;
    int rewardedLoadRequests = 0;
    AdStandInOptions interstitialOptions;
    AdStandInOptions rewardedOptions;

  private:
    void Send(const std::string& ev);
    // Loads one ad kind after o.loadSeconds: ready then says whether it came, and the receiver
    // hears loaded or failed.
    void Load(const AdStandInOptions& o, bool AdNetworkSdk::*ready, const char* loaded,
              const char* failed);
    // A loaded ad of that kind uses up its load and is displayed or fails to show, as the
    // receiver hears; false when nothing is to go on screen.
    bool BeginShow(const AdStandInOptions& o, bool AdNetworkSdk::*ready, const char* failed,
                   const char* displayed);

    std::string appKey_;
    bool initialized_ = false;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    std::function<void(const std::string&)> receiver_;
    DelayedCalls calls_;
};

}  // namespace vp
