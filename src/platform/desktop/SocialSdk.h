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
#include "services/StandInSettings.h"

namespace vp {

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
