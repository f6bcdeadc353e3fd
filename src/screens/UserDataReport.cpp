/*
 * Builds one signed request from a user's profile, the stats settings and the time, and sends it
 * without waiting for the answer. RequestUrl checks the settings first, then signs the fields and
 * puts the signature at the end of the query. When it gives nullopt, Send does nothing, and the
 * result of a sent request is only logged.
 */
#include "screens/UserDataReport.h"

#include <algorithm>
#include <cctype>

#include "base/FormUrl.h"
#include "engine/Log.h"
#include "services/Http.h"
#include "services/Md5.h"
#include "services/OnlineSettings.h"
#include "services/Services.h"

namespace vp {

namespace {

std::string Name(const UserData& user) {
    return user.firstName + " " + user.lastName;
}

bool LooksLikeSigningKey(std::string_view key) {
    return key.size() == 10 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

std::string UserDataReport::UnixTime(Clock::TimePoint now) {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

// The order of the pieces is part of the signature and differs from Query, which puts game_type
// before facebookID. Values go in raw here but encoded in the query, so a receiver has to decode
// them before checking. Email "x", id "7", name "A B" and time "100" give
// "emailxfacebookID7game_type4nameA Btime100skey" and then the key.
std::string UserDataReport::SignatureInput(const UserData& user, std::string_view time,
                                           std::string_view signingKey) {
    std::string s;
    s.append("email").append(user.email);
    s.append("facebookID").append(user.userId);
    s.append("game_type").append(GAME_TYPE);
    s.append("name").append(Name(user));
    s.append("time").append(time);
    s.append("skey").append(signingKey);
    return s;
}

std::string UserDataReport::Query(const UserData& user, std::string_view time,
                                  std::string_view sig) {
    std::string q;
    q.append("email=").append(FormUrlEncode(user.email));
    q.append("&game_type=").append(GAME_TYPE);
    q.append("&facebookID=").append(FormUrlEncode(user.userId));
    q.append("&name=").append(FormUrlEncode(Name(user)));
    q.append("&time=").append(time);
    q.append("&sig=").append(sig);
    return q;
}

std::optional<std::string> UserDataReport::RequestUrl(const UserData& user, Clock::TimePoint now,
                                                      const OnlineSettings& settings) {
    std::string base = settings.statsHost;
    if (base.empty()) {
        Log::Info("Stats report not sent: no stats host is configured");
        return std::nullopt;
    }
    if (settings.statsSigningKey.empty()) {
        Log::Warning("Stats report not sent: no stats signing key is configured");
        return std::nullopt;
    }
    // The path and the query are appended to this text, so a "?" or "#" already in it would
    // swallow them.
    if (base.find_first_of("?# ") != std::string::npos) {
        Log::Warning("Stats report not sent: the stats host setting must not hold a query");
        return std::nullopt;
    }
    // A key of another shape only causes a warning; the report is still signed and sent.
    if (!LooksLikeSigningKey(settings.statsSigningKey)) {
        Log::Warning(
            "The stats signing key is not 10 letters and digits; the server may refuse "
            "the report");
    }
    // A host that names its own scheme keeps it. Trailing slashes are dropped because one is added
    // before PATH.
    if (base.find("://") == std::string::npos) base = "https://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();

    // Read once for both uses: the signature covers this text, so the query must carry the very
    // same one.
    const std::string time = UnixTime(now);
    const std::optional<std::string> sig =
        Md5Hex(SignatureInput(user, time, settings.statsSigningKey));
    if (!sig) {
        Log::Warning("Stats report not sent: it cannot be signed");
        return std::nullopt;
    }
    return base + "/" + std::string(PATH) + "?" + Query(user, time, *sig);
}

void UserDataReport::Send(const UserData& user) {
    const std::optional<std::string> url =
        RequestUrl(user, Clock::Now(), OnlineSettings::Current());
    if (!url) return;
    // The callback captures nothing, so it does not matter whether the caller still exists when
    // the answer comes.
    services::Get<services::Http>().Get(*url, [](const HttpResult& result) {
        if (result.ok) {
            Log::Info("WWW Ok!");
        } else {
            Log::Info("WWW Error: " + result.error);
        }
    });
}

}  // namespace vp
