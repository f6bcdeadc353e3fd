/*
 * Plays the part of a social network from configured options, holding each answer back for a set
 * delay. A request records what was asked, then hands Later a closure; Update counts the delays
 * down and runs the closures that are due. Those closures read options_ and token_ when they run,
 * not when the request was made, so a change in between affects the answer. Login fills token_,
 * which graph queries and token refresh then depend on.
 */
#include "platform/desktop/SocialSdk.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

namespace {

// The mask keeps the low four bits of each random value, an index from 0 to 15 into the digits.
std::string RandomHex(std::size_t digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device rd;
    std::string s;
    for (std::size_t i = 0; i < digits; ++i) s += kHex[rd() & 0x0F];
    return s;
}

bool Contains(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Splits at commas and leaves out empty pieces: "id,,email" gives "id" and "email". The last piece
// ends at the list's size, here 9, so start becomes 10 and the loop stops.
std::vector<std::string> SplitFields(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto end = std::min(list.find(',', start), list.size());
        if (end > start) out.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

SocialSdk& SocialSdk::Instance() {
    return EngineContext::Current().Get<SocialSdk>();
}

void SocialSdk::Configure(const SocialStandInOptions& options) {
    options_ = options;
    // A token already held is kept, with the user id it was made with. Turning loggedIn off here
    // does not log out; LogOut does that.
    if (options_.loggedIn && !token_) token_ = NewToken({"public_profile", "email"});
}

SocialAccessToken SocialSdk::NewToken(std::vector<std::string> permissions) const {
    // The token lasts 24 * 60 hours, which is 60 days.
    return SocialAccessToken{options_.userId, RandomHex(32), std::move(permissions),
                             Clock::Now() + std::chrono::hours(24 * 60)};
}

// The delay is fixed here, so a later Configure changes the outcome of a waiting answer but not
// its time.
void SocialSdk::Later(std::function<void()> answer) {
    pending_.push_back({options_.answerSeconds, std::move(answer)});
}

// Does nothing until Init has supplied a hide callback.
void SocialSdk::SetGameShown(bool shown) {
    if (onHide_) onHide_(shown);
}

// The hide callback works from this call on, but initialized_ changes only when the answer is
// delivered. The completion callback runs after a failed start too, so callers have to ask
// IsInitialized.
void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHideUnity) {
    onHide_ = std::move(onHideUnity);
    Later([this, cb = std::move(onInitComplete)] {
        initialized_ = !options_.initFailure;
        if (cb) cb();
    });
}

void SocialSdk::ActivateApp() {
    if (!initialized_) {
        Log::Warning("Social SDK: app activation before initialisation is ignored");
        return;
    }
    ++asked_.activations;
}

void SocialSdk::RefreshCurrentAccessToken(
    std::function<void(const SocialAccessTokenRefreshResult&)> cb) {
    Later([this, cb = std::move(cb)] {
        SocialAccessTokenRefreshResult r;
        // Tested at delivery: a logout while the answer was waiting ends in the error.
        if (token_) {
            token_->expirationTime = Clock::Now() + std::chrono::hours(24 * 60);
            r.accessToken = token_;
        } else {
            r.error = "No current access token to refresh";
        }
        if (cb) cb(r);
    });
}

void SocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const SocialLoginResult&)> cb) {
    ++asked_.logins;
    asked_.lastLoginPermissions = permissions;
    SetGameShown(false);  // the login dialog covers the game
    Later([this, permissions, cb = std::move(cb)] {
        SocialLoginResult r;
        switch (options_.login) {
            case SocialLoginOutcome::Grant:
            case SocialLoginOutcome::NoEmail: {
                std::vector<std::string> granted;
                for (const std::string& p : permissions) {
                    // NoEmail grants everything asked for except this one: "public_profile" and
                    // "email" leave just "public_profile". API later withholds the email field
                    // because the token lacks the permission.
                    if (p == "email" && options_.login == SocialLoginOutcome::NoEmail) continue;
                    granted.push_back(p);
                }
                // Only a granted login replaces the token; after a cancelled or failed one, an
                // earlier token stays in force.
                token_ = NewToken(granted);
                nlohmann::json raw = {{"user_id", token_->userId},
                                      {"granted_permissions", granted}};
                r.accessToken = token_;
                r.rawResult = raw.dump();
                break;
            }
            case SocialLoginOutcome::Cancel:
                r.cancelled = true;
                r.rawResult = R"({"cancelled":true})";
                break;
            case SocialLoginOutcome::Failure:
                r.error = "Login failed: the social network could not be reached";
                r.rawResult = R"({"error":"login failed"})";
                break;
        }
        // The game is reported visible before the result goes out, so the callback already runs
        // with the dialog closed.
        SetGameShown(true);
        if (cb) cb(r);
    });
}

void SocialSdk::API(const std::string& query, HttpMethod method,
                    std::function<void(const SocialGraphResult&)> cb,
                    const std::map<std::string, std::string>& formData) {
    (void)formData;
    asked_.graphQueries.push_back(query);
    Later([this, query, method, cb = std::move(cb)] {
        SocialGraphResult r;
        const auto qmark = query.find('?');
        const std::string path = query.substr(0, qmark);
        // The first failing test decides the error: a missing token is reported even when
        // profileFailure is set or the path is unknown.
        if (!token_) {
            r.error = "An active access token must be used to query the graph";
        } else if (options_.profileFailure) {
            r.error = "The graph request failed";
        } else if (method != HttpMethod::GET || (path != "/me" && path != "me")) {
            r.error = "The desktop stand-in answers only GET /me";
        } else {
            std::vector<std::string> fields = {"id", "name"};
            if (qmark != std::string::npos) {
                const std::string params = query.substr(qmark + 1);
                const auto f = params.find("fields=");
                if (f != std::string::npos) {
                    const auto end = params.find('&', f);
                    // Skips the seven characters of "fields=" and stops at the next '&':
                    // "fields=id&x=1" has f = 0 and end = 9, so two characters, "id", are taken.
                    // With no '&' the count becomes huge and substr cuts it to the end of the
                    // string.
                    fields = SplitFields(params.substr(f + 7, end - f - 7));
                }
            }
            const std::map<std::string, std::string> profile = {
                {"id", options_.userId},
                {"first_name", options_.firstName},
                {"last_name", options_.lastName},
                {"name", options_.firstName + " " + options_.lastName},
                {"email", options_.email},
            };
            r.resultDictionary["id"] = options_.userId;  // the graph always answers the id
            // Unknown fields, empty profile values and an email without permission are left out of
            // the answer without an error.
            for (const std::string& field : fields) {
                if (field == "email" && !Contains(token_->permissions, "email")) continue;
                if (auto it = profile.find(field); it != profile.end()) {
                    if (!it->second.empty()) r.resultDictionary[field] = it->second;
                }
            }
            r.rawResult = nlohmann::json(r.resultDictionary).dump();
        }
        if (cb) cb(r);
    });
}

void SocialSdk::AppRequest(const std::string& message, const std::string& title,
                           std::function<void(const SocialAppRequestResult&)> cb) {
    ++asked_.appRequests;
    asked_.lastRequestTitle = title;
    asked_.lastRequestMessage = message;
    SetGameShown(false);
    Later([this, cb = std::move(cb)] {
        SocialAppRequestResult r;
        // An empty recipient list stands for a player who closed the dialog without inviting
        // anyone.
        if (options_.inviteRecipients.empty()) {
            r.cancelled = true;
        } else {
            r.requestId = RandomHex(16);
            r.to = options_.inviteRecipients;
        }
        SetGameShown(true);
        if (cb) cb(r);
    });
}

// Works in two passes, because an answer may make a new request and so add to pending_, which
// would invalidate the iterator of a loop still walking it. Such a request waits for a later
// Update, even with a delay of zero. Answers due in the same call run in the order they were
// asked, and they no longer count as pending while they run.
void SocialSdk::Update(float realSeconds) {
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->remaining -= realSeconds;
        if (it->remaining <= 0) {
            due.push_back(std::move(it->answer));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : due) answer();
}

}  // namespace vp
