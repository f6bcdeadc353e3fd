#pragma once

#include <functional>
#include <string_view>

namespace vp {

// Receives the ad-network SDK's event messages (its scene object is named "AdNetworkHelper")
// and retries a load that failed while online, 5 seconds later.
class AdNetworkHelper {
  public:
    static constexpr std::string_view OBJECT_NAME = "AdNetworkHelper";
    static constexpr float RETRY_SECONDS = 5.0f;

    AdNetworkHelper();
    ~AdNetworkHelper();
    AdNetworkHelper(const AdNetworkHelper&) = delete;
    AdNetworkHelper& operator=(const AdNetworkHelper&) = delete;

    // The live helper of the scene, if any (the handlers find it by its object name).
    static AdNetworkHelper* Find();

    // When it first becomes active.
    void Start();
    void onAdNetworkEventReceived(std::string_view ev);
    void Update(float dt);

    std::function<void()> interstitialAdClosed;
    std::function<void()> interstitialAdLoadFailed;
    std::function<void()> videoAdClosed;
    std::function<void()> videoAdLoadFailed;
    float secCounterVideo = 0;
    float secCounterInterstitial = 0;
    bool interstitialLoadFailed = false;
    bool videoLoadFailed = false;
};

// Passes the app's pause state and the device's advertising id to the mediation SDK.
class AdMediationHelper {
  public:
    void Start();
    void OnApplicationPause(bool paused);
};

// Keeps the social network's ad SDK object alive across screens; nothing else.
class SocialAdsHelper {
  public:
    void Start() {}
};

}  // namespace vp
