/*
 * Runs the invite flow as a chain of SDK callbacks. InviteFriends refreshes the token; one with
 * the email permission leads straight to the invite dialog, anything else to a login, whose answer
 * goes to Auth. Auth pays the bonus and requests the profile, or opens the invite dialog when no
 * token came back. The callbacks of this chain share one Shared object, which outlives the
 * SocialLogin while an answer is pending.
 */
#include "screens/SocialLogin.h"

#include <algorithm>
#include <cctype>

#include "base/AsciiCase.h"
#include "engine/Log.h"
#include "events/AnalyticsEventCatalogue.h"
#include "rewards/SocialBonus.h"
#include "services/Services.h"
#include "services/SocialNetwork.h"

namespace vp {

// What the SDK's callbacks hold on to: the bankroll and the message always, the screen's
// hooks only while the screen lives.
struct SocialLogin::Shared {
    // Not owned. Late answers still pay into it, so it must outlive the last pending callback and
    // not just the SocialLogin.
    std::int64_t* bankroll;
    std::string inviteMessage;
    // bonusPaid, track and setTimeScale are called only after screenAlive has been checked.
    // sendUserData is called without that check, so a function given for it must not depend on the
    // screen.
    Hooks hooks;
    bool screenAlive = true;
};

namespace {

services::SocialNetwork& Social() {
    return services::Get<services::SocialNetwork>();
}

bool HasEmail(const SocialAccessToken& token) {
    return std::find(token.permissions.begin(), token.permissions.end(), "email") !=
           token.permissions.end();
}

void LogPermissions(const SocialAccessToken& token) {
    for (const std::string& p : token.permissions) Log::Info("Granted permission: " + p);
}

}  // namespace

SocialLogin::SocialLogin(std::int64_t& bankroll, std::string inviteMessage, Hooks hooks)
    : shared_(std::make_shared<Shared>(
          Shared{&bankroll, std::move(inviteMessage), std::move(hooks), true})) {}

SocialLogin::~SocialLogin() {
    // Pending callbacks hold their own reference to Shared, so it may live on after this; the flag
    // is what tells them that the screen's hooks must no longer be used.
    shared_->screenAlive = false;
}

std::string SocialLogin::InviteMessage(std::string_view gameName, std::string_view gameModeName) {
    return "Get " + std::string(gameName) + ", the #1 " + Lower(gameModeName) + " game on mobile!";
}

void SocialLogin::InitSdk() {
    services::SocialNetwork& sdk = Social();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK may keep the game-shown callback long after this screen. A weak pointer lets Shared
    // be freed meanwhile, and the callback then finds nothing to lock and does nothing.
    std::weak_ptr<Shared> weak = shared_;
    sdk.Init(
        [] {
            // The end of Init does not mean success, so the state is asked again before the
            // activation is reported.
            services::SocialNetwork& s = Social();
            if (s.IsInitialized()) {
                s.ActivateApp();
                Log::Info("Social SDK initialised");
            } else {
                Log::Warning("Failed to initialise the social SDK");
            }
        },
        [weak](bool isGameShown) {
            const auto shared = weak.lock();
            if (shared && shared->screenAlive && shared->hooks.setTimeScale) {
                shared->hooks.setTimeScale(isGameShown ? 1.0f : 0.0f);
            }
        });
}

namespace {

// Declared ahead because Auth, defined first, leads to both.
void Invite(const std::shared_ptr<SocialLogin::Shared>& shared);
void Fetch(const std::shared_ptr<SocialLogin::Shared>& shared);

void Auth(const std::shared_ptr<SocialLogin::Shared>& shared, const SocialLoginResult& result) {
    Log::Info("Social login answered: " + result.rawResult);
    // A missing token covers both failure and cancelling; only the error text tells them apart,
    // and both go on to the invite dialog while the screen lives.
    if (!result.accessToken) {
        if (!result.error.empty()) {
            Log::Warning("Social login failed: " + result.error);
        } else {
            Log::Info("User cancelled login");
        }
        if (shared->screenAlive) Invite(shared);
        return;
    }
    LogPermissions(*result.accessToken);
    // Fetch sends nothing unless the profile has an email, so without that permission the request
    // is left out. The bonus below does not wait for the profile's answer.
    if (HasEmail(*result.accessToken)) Fetch(shared);
    const int paid = SocialBonus::OnLoggedIn(*shared->bankroll);
    if (paid > 0 && shared->screenAlive && shared->hooks.bonusPaid) shared->hooks.bonusPaid(paid);
}

void Fetch(const std::shared_ptr<SocialLogin::Shared>& shared) {
    Social().API(
        SocialLogin::PROFILE_QUERY, services::SocialNetwork::HttpMethod::GET,
        [shared](const SocialGraphResult& r) {
            if (!r.error.empty()) {
                Log::Warning("Profile request failed: " + r.error);
                return;
            }
            const auto& d = r.resultDictionary;
            if (d.empty()) return;
            // All four keys or nothing: the check comes before the at() calls below, which would
            // throw on a missing key.
            const char* keys[] = {"first_name", "last_name", "id", "email"};
            for (const char* key : keys) {
                if (d.find(key) == d.end()) {
                    Log::Warning(std::string("Profile without \"") + key + "\"; nothing is sent");
                    return;
                }
            }
            for (const char* key : keys) Log::Info(std::string(key) + ": " + d.at(key));
            const UserData user{d.at("first_name"), d.at("last_name"), d.at("id"), d.at("email")};
            if (shared->hooks.sendUserData) {
                shared->hooks.sendUserData(user);
            } else {
                UserDataReport::Send(user);
            }
        });
}

void Invite(const std::shared_ptr<SocialLogin::Shared>& shared) {
    Social().AppRequest(
        shared->inviteMessage, SocialLogin::INVITE_TITLE,
        [shared](const SocialAppRequestResult& r) {
            // An empty recipient list is treated as no invitation, so neither event is tracked.
            if (r.to.empty()) {
                Log::Info("No friend invited");
                return;
            }
            if (!shared->screenAlive || !shared->hooks.track) return;
            shared->hooks.track(AnalyticsEventCatalogue::PLAYERS_INVITING_SOCIAL_FRIENDS);
            // The second event carries no count and is sent once per recipient: three invited
            // friends give one event for the player and three of these.
            for (std::size_t i = 0; i < r.to.size(); ++i) {
                shared->hooks.track(AnalyticsEventCatalogue::NUMBER_OF_SOCIAL_FRIENDS_INVITED);
            }
        });
}

}  // namespace

void SocialLogin::InviteFriends() {
    // The callback captures this local copy. Capturing the member would capture the object itself,
    // which may be destroyed before the answer comes.
    const std::shared_ptr<Shared> shared = shared_;
    Social().RefreshCurrentAccessToken([shared](const SocialAccessTokenRefreshResult& r) {
        if (!shared->screenAlive) return;
        if (r.accessToken) {
            LogPermissions(*r.accessToken);
            if (HasEmail(*r.accessToken)) {
                Invite(shared);
                return;
            }
        } else {
            Log::Info("No access token: " + r.error);
        }
        // Reached without a token as well as with one that lacks the email permission.
        Social().LogInWithReadPermissions(
            {"public_profile", "email"},
            [shared](const SocialLoginResult& login) { Auth(shared, login); });
    });
}

void SocialLogin::ShowInvitePopup() {
    Invite(shared_);
}

void SocialLogin::FetchSocialProfile() {
    Fetch(shared_);
}

}  // namespace vp
