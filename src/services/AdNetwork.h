#pragma once

#include <functional>
#include <string>

namespace vp::services {

// The direct ad-network SDK (Fire OS). It reports everything as event strings sent to one
// receiver: "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER",
// "LOADEDREWARDED", "LOADREWARDEDFAILED", "DISPLAYEDREWARDED", "REWARDAPPROVEDINFO",
// "HIDDENREWARDED", and "SHOWINTERFAILED" or "SHOWREWARDEDFAILED" when a show fails.
class AdNetwork {
  public:
    static constexpr const char* kName = "ad network";

    virtual ~AdNetwork() = default;

    // The SDK key is a secret of the account: kept, never logged.
    virtual void SetAppKey(const std::string& key) = 0;
    virtual void Initialize() = 0;
    virtual void SetEventReceiver(std::function<void(const std::string&)> receiver) = 0;

    virtual void PreloadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedAd() = 0;
    virtual bool IsRewardedAdReady() const = 0;
    virtual void ShowRewardedAd() = 0;
};

}  // namespace vp::services
