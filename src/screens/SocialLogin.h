#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "screens/UserDataReport.h"

namespace vp {

// The mode selection screen's social login and friend invites, over the social-network SDK:
// refresh the token, log in with "public_profile" and "email" when needed, pay the one-time
// bonus, report the profile to the stats server, and show the invite dialog. SDK answers that
// arrive after the screen has gone still pay the bonus and send the report; only the screen's
// own reactions are skipped.
class SocialLogin {
  public:
    struct Hooks {
        // The bonus was paid (the screen plays "win3", refreshes the cash and shows the popup).
        std::function<void(int coins)> bonusPaid;
        // An analytics event, with no value.
        std::function<void(const std::string& eventId)> track;
        // The game's time scale: 0 while the SDK's own dialogs cover the game, 1 after.
        std::function<void(float timeScale)> setTimeScale;
        // The stats report; UserDataReport::Send when left empty.
        std::function<void(const UserData&)> sendUserData;
    };

    // bankroll is the game's process-wide bankroll; it outlives this object.
    SocialLogin(std::int64_t& bankroll, std::string inviteMessage, Hooks hooks);
    ~SocialLogin();
    SocialLogin(const SocialLogin&) = delete;
    SocialLogin& operator=(const SocialLogin&) = delete;

    // "Get " + game name + ", the #1 " + mode name in lower case + " game on mobile!"
    static std::string InviteMessage(std::string_view gameName, std::string_view gameModeName);
    static constexpr const char* INVITE_TITLE = "Invite Friends";
    static constexpr const char* PROFILE_QUERY = "/me?fields=first_name,last_name,email";

    // When the screen is created: report an app activation, or initialise the SDK first.
    void InitSdk();
    // The invite button.
    void InviteFriends();
    void ShowInvitePopup();
    void FetchSocialProfile();

    // What the SDK's answers hold on to.
    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace vp
