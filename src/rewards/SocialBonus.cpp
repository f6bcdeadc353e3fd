#include "rewards/SocialBonus.h"

#include <string>

#include "engine/Preferences.h"
#include "game/Money.h"

namespace vp {

bool SocialBonus::IsPending() {
    return Preferences::GetInt("Show_Social_Tooltip") == 1;
}

int SocialBonus::OnLoggedIn(std::int64_t& bankroll) {
    int paid = 0;
    if (IsPending()) {
        bankroll = AddToBankroll(bankroll, BONUS_COINS);
        // The coins are stored before the bonus is marked paid: a crash in between pays the
        // bonus again rather than lose it.
        Preferences::SetString("coins", std::to_string(bankroll));
        paid = BONUS_COINS;
    }
    Preferences::SetInt("Show_Social_Tooltip", 0);
    return paid;
}

}  // namespace vp
