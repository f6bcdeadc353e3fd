#pragma once

#include <cstdint>

namespace vp {

// The one-time bonus for a social login: 500 coins, paid once per install. "Show_Social_Tooltip"
// is 1 from the first launch until a login has paid it.
class SocialBonus {
  public:
    static constexpr int BONUS_COINS = 500;

    static bool IsPending();
    // A login with an access token has happened: when the bonus is still pending, adds it to the
    // bankroll and stores "coins"; in every case marks the bonus as paid. Returns the coins paid
    // (0 or 500). The bankroll stays at its largest value rather than wrap.
    static int OnLoggedIn(std::int64_t& bankroll);
};

}  // namespace vp
