#include "rewards/SocialBonus.h"

#include <string>

#include "Halyard/PrefKeys.h"
#include "game/Money.h"

namespace vp {

bool SocialBonus::IsPending() {
    return PrefKeys::Show_Social_Tooltip.Get() == 1;
}

int SocialBonus::OnLoggedIn(std::int64_t& bankroll) {
    int paid = 0;
    if (IsPending()) {
        bankroll = AddToBankroll(bankroll, BONUS_COINS);
        // The coins are stored before the bonus is marked paid: a crash in between pays the
        // bonus again rather than lose it.
        PrefKeys::coins.Set(std::to_string(bankroll));
        paid = BONUS_COINS;
    }
    PrefKeys::Show_Social_Tooltip.Set(0);
    return paid;
}

}  // namespace vp
