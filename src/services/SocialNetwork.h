#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"

namespace vp {

struct SocialAccessToken {
    std::string userId;
    std::string tokenString;  // a secret of the session: never logged
    std::vector<std::string> permissions;
    Clock::TimePoint expirationTime;
};

struct SocialAccessTokenRefreshResult {
    std::optional<SocialAccessToken> accessToken;
    std::string error;
};

struct SocialLoginResult {
    std::optional<SocialAccessToken> accessToken;
    bool cancelled = false;
    std::string error;
    std::string rawResult;  // for the log: user id and permissions, never the token
};

struct SocialGraphResult {
    std::string error;
    std::map<std::string, std::string> resultDictionary;
    std::string rawResult;
};

struct SocialAppRequestResult {
    std::string requestId;
    std::vector<std::string> to;
    bool cancelled = false;
    std::string error;
};

namespace services {

// The social-network SDK, with the operations the game uses. Every answer arrives as a callback
// on the main thread, never inside the call that asked. While its login or invite dialog is open
// it reports the game hidden through the hide callback.
class SocialNetwork {
  public:
    static constexpr const char* kName = "social network";
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;
    enum class HttpMethod { GET, POST };

    virtual ~SocialNetwork() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitCallback onInitComplete, HideCallback onHideUnity) = 0;
    virtual void ActivateApp() = 0;
    virtual void RefreshCurrentAccessToken(
        std::function<void(const SocialAccessTokenRefreshResult&)> cb) = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> cb) = 0;
    // A graph request, such as "/me?fields=first_name,last_name,email".
    virtual void API(const std::string& query, HttpMethod method,
                     std::function<void(const SocialGraphResult&)> cb,
                     const std::map<std::string, std::string>& formData = {}) = 0;
    // The app-request (friend invite) dialog, with no recipients, filters or data preset.
    virtual void AppRequest(const std::string& message, const std::string& title,
                            std::function<void(const SocialAppRequestResult&)> cb) = 0;
};

}  // namespace services
}  // namespace vp
