#include "rewards/SocialBonus.h"

#include <limits>
#include <string>

#include "engine/Preferences.h"

namespace vp {

bool SocialBonus::IsPending() {
    return Preferences::GetInt("Show_Social_Tooltip") == 1;
}

int SocialBonus::OnLoggedIn(std::int64_t& bankroll) {
    int paid = 0;
    if (IsPending()) {
        constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
        bankroll = bankroll > kMax - BONUS_COINS ? kMax : bankroll + BONUS_COINS;
        // The coins are stored before the bonus is marked paid: a crash in between pays the
        // bonus again rather than lose it.
        Preferences::SetString("coins", std::to_string(bankroll));
        paid = BONUS_COINS;
    }
    Preferences::SetInt("Show_Social_Tooltip", 0);
    return paid;
}

}  // namespace vp
