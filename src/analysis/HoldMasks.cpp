/*
 * Builds the display text of a hold by walking bits 0 to 4 in card order, so mask 5 shows cards 0
 * and 2.
 */
#include "analysis/HoldMasks.h"

#include "cards/CardText.h"

namespace vp {

std::string HeldText(const std::array<Card, 5>& hand, int mask) {
    std::string s;
    for (int i = 0; i < 5; ++i) {
        if ((mask & (1 << i)) == 0) continue;
        if (!s.empty()) s += ' ';
        s += CardToText(hand[static_cast<std::size_t>(i)]);
    }
    return s.empty() ? "(draw five)" : s;
}

}  // namespace vp
