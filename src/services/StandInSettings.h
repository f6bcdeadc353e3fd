#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// What the configuration file says about the platform under the game: how the stand-ins of the
// phone SDKs answer, and which device they pretend to be. The game reads these sections with
// the rest of the file and hands them to the platform's start-up (services::PlatformStartup),
// which applies them; the game never acts on them itself.

// How a stand-in ad SDK answers, for one kind of ad. Tests and players choose these in the
// configuration file to see the game's answer to every outcome.
struct AdStandInOptions {
    bool fill = true;               // false: every load ends with no fill
    bool loadFailure = false;       // true: every load fails with a network error
    bool showFailure = false;       // true: every show fails
    bool rewardAfterClose = false;  // rewarded videos: the reward arrives after the close
    float loadSeconds = 0.5f;       // time from a load request to its answer
    float videoSeconds = 15.0f;     // length of a rewarded video
};

// How long an ad stays on screen when nobody closes it: an interstitial closes after
// interstitialSeconds; a rewarded video runs its length, or is aborted after
// abortRewardedAfterSeconds when that is not negative.
struct AdOverlaySettings {
    float interstitialSeconds = 1.0f;
    float abortRewardedAfterSeconds = -1.0f;
};

// The "desktop" section.
struct StandInSettings {
    std::string
        runtimePlatform;      // "" = the real one; else "Editor", "Android", "IPhonePlayer", ...
    std::string deviceModel;  // "" = the real one
    AdStandInOptions adNetworkInterstitial;
    AdStandInOptions adNetworkRewarded;
    AdStandInOptions mediationInterstitial;
    AdStandInOptions mediationRewarded;
    AdOverlaySettings adOverlay;
    bool desktopNotifications = true;
};

// How the stand-in of the social network answers a login.
enum class SocialLoginOutcome {
    Grant,    // logged in with every permission asked for
    NoEmail,  // logged in, but the player declined the "email" permission
    Cancel,   // the player closed the login dialog
    Failure,  // the login failed (no network, server error)
};

// The "social" section. The profile is the player the stand-in pretends to be.
struct SocialStandInOptions {
    SocialLoginOutcome login = SocialLoginOutcome::Grant;
    bool initFailure = false;     // initialisation completes, but the SDK stays uninitialised
    bool loggedIn = false;        // a login of an earlier run is still valid at start
    bool profileFailure = false;  // graph requests answer with an error
    std::string userId = "100000000000001";
    std::string firstName = "Sam";
    std::string lastName = "Player";
    std::string email = "sam.player@example.com";
    // The friends the player picks in the invite dialog; none: the dialog is closed.
    std::vector<std::string> inviteRecipients;
    // Real (unscaled) seconds from a call to its answer.
    float answerSeconds = 0.2f;

    // Keys left out keep their defaults; a bad value is reported in one error line and its
    // default kept. Never throws.
    static SocialStandInOptions FromJson(const nlohmann::json& section, std::string_view origin);
};

}  // namespace vp
