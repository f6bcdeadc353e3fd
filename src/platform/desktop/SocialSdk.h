#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "services/SocialNetwork.h"

namespace vp {

// How the desktop stand-in of the social network answers a login.
enum class SocialLoginOutcome {
    Grant,    // logged in with every permission asked for
    NoEmail,  // logged in, but the player declined the "email" permission
    Cancel,   // the player closed the login dialog
    Failure,  // the login failed (no network, server error)
};

// The stand-in's settings: the "social" section of the configuration file. The profile is the
// player the stand-in pretends to be.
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

// A desktop stand-in of the social-network SDK with the operations the game uses. It answers
// from its settings, never from the network; every answer arrives as a callback on the main
// thread, from Update, never inside the call that asked. While its login or invite dialog is
// "open" it reports the game hidden through the hide callback, as the phone SDK does.
class SocialSdk final : public services::SocialNetwork {
  public:
    static SocialSdk& Instance();

    void Configure(const SocialStandInOptions& options);
    const SocialStandInOptions& Options() const { return options_; }

    bool IsInitialized() const override { return initialized_; }
    void Init(InitCallback onInitComplete, HideCallback onHideUnity) override;
    void ActivateApp() override;
    void RefreshCurrentAccessToken(
        std::function<void(const SocialAccessTokenRefreshResult&)> cb) override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> cb) override;
    // A graph request, such as "/me?fields=first_name,last_name,email".
    void API(const std::string& query, HttpMethod method,
             std::function<void(const SocialGraphResult&)> cb,
             const std::map<std::string, std::string>& formData = {}) override;
    // The app-request (friend invite) dialog, with no recipients, filters or data preset.
    void AppRequest(const std::string& message, const std::string& title,
                    std::function<void(const SocialAppRequestResult&)> cb) override;
    const std::optional<SocialAccessToken>& CurrentAccessToken() const { return token_; }
    void LogOut() { token_.reset(); }

    // Delivers the answers that are due; realSeconds is unscaled frame time (the game's time
    // scale is 0 while a dialog covers it).
    void Update(float realSeconds);
    // Answers not yet delivered.
    bool HasPendingAnswers() const { return !pending_.empty(); }

    // What the game asked for, for tests and the scripted runs.
    struct Record {
        int activations = 0;
        int logins = 0;
        std::vector<std::string> lastLoginPermissions;
        std::vector<std::string> graphQueries;
        std::string lastRequestTitle;
        std::string lastRequestMessage;
        int appRequests = 0;
    };
    const Record& Asked() const { return asked_; }

  private:
    struct Pending {
        float remaining;
        std::function<void()> answer;
    };
    void Later(std::function<void()> answer);
    void SetGameShown(bool shown);
    SocialAccessToken NewToken(std::vector<std::string> permissions) const;

    SocialStandInOptions options_;
    bool initialized_ = false;
    HideCallback onHide_;
    std::optional<SocialAccessToken> token_;
    std::vector<Pending> pending_;
    Record asked_;
};

}  // namespace vp
