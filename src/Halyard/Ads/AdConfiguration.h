#pragma once

#include <memory>
#include <string>

namespace vp {

class Element;

// Unit ids of one kind of ad, per platform.
struct AdConfigurationData {
    std::string iOSID;
    std::string androidID;
    std::string kindleFireID;
};

// The ad service's configuration, beside HLYConfiguration.
struct AdConfiguration {
    AdConfigurationData intersitialAd;
    AdConfigurationData unskippableVideoAd;
    // Names of the scene objects of the frame updater and the mediation helper (not read).
    std::string scriptUpdater = "FrameUpdater";
    std::string mediationHelper = "AdMediationHelper";
    // The template the start-up creates the social ads helper from, and what it created.
    std::string socialAdsHelper = "SocialAdsHelper";
    Element* socialAdsHelperObject = nullptr;
    // The ad-network SDK key of the Fire OS build (a secret: never logged).
    std::string adNetworkSdkKey;
};

}  // namespace vp
