#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace vp {

struct OnlineSettings;

// The profile a social login reports to the stats server.
struct UserData {
    std::string firstName;
    std::string lastName;
    std::string userId;
    std::string email;
};

// The stats report after a social login (SendUserData): one signed GET to the stats host,
// fire-and-forget. Its completion logs "WWW Ok!" or "WWW Error: " and the error text.
class UserDataReport {
  public:
    static constexpr std::string_view PATH = "ferrowGames.php";
    static constexpr std::string_view GAME_TYPE = "4";

    // Whole seconds since 1970-01-01 00:00:00 UTC, fraction dropped.
    static std::string UnixTime(Clock::TimePoint now);
    // What the signature is computed over: keys and values run together, ending in the key.
    static std::string SignatureInput(const UserData& user, std::string_view time,
                                      std::string_view signingKey);
    // The query in its fixed key order, values form-URL encoded.
    static std::string Query(const UserData& user, std::string_view time, std::string_view sig);
    // The whole request URL; nullopt (with one log line saying why) when the settings have no
    // stats host or no signing key, or the host is not usable.
    static std::optional<std::string> RequestUrl(const UserData& user, Clock::TimePoint now,
                                                 const OnlineSettings& settings);

    // Builds the request from the current settings and the clock and sends it.
    static void Send(const UserData& user);
};

}  // namespace vp
