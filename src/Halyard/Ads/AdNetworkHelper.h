#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace vp {

// Receives the ad-network SDK's event messages and retries a load that failed while online,
// 5 seconds of frame time later. Its object is named "AdNetworkHelper": the handlers and the
// SDK find it under that name.
class AdNetworkHelper : public Component {
  public:
    static constexpr std::string_view OBJECT_NAME = "AdNetworkHelper";
    static constexpr float RETRY_SECONDS = 5.0f;

    // The helper on the object named AdNetworkHelper, nullptr when there is none (or no
    // engine runs).
    static AdNetworkHelper* Find();

    // When it first becomes active: both counters at 0; the object outlives screen loads.
    void Start() override;
    void Update() override;

    // The SDK's event message ("LOADEDINTER", "HIDDENREWARDED", ...).
    void onAdNetworkEventReceived(std::string_view ev);
    // The retry timers, advanced by dt seconds (Update passes the frame time).
    void Tick(float dt);

    std::function<void()> interstitialAdClosed;
    std::function<void()> interstitialAdLoadFailed;
    // A show that failed ("SHOWINTERFAILED", "SHOWREWARDEDFAILED").
    std::function<void()> interstitialAdShowFailed;
    std::function<void()> videoAdClosed;
    std::function<void()> videoAdLoadFailed;
    std::function<void()> videoAdShowFailed;
    float secCounterVideo = 0;
    float secCounterInterstitial = 0;
    bool interstitialLoadFailed = false;
    bool videoLoadFailed = false;
};

// Passes the app's pause state and the device's advertising id to the mediation SDK.
class AdMediationHelper : public Component {
  public:
    void Start() override;
    // Losing the focus pauses the app; gaining it resumes.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused);
};

// Keeps the social network's ad SDK object alive across screens; nothing else.
class SocialAdsHelper : public Component {
  public:
    static constexpr std::string_view OBJECT_NAME = "SocialAdsHelper";
    void Start() override;
};

}  // namespace vp
