#include "cards/CardCombination.h"

#include "cards/CombinationRules.h"

namespace vp {

bool CardCombination::isCombination(const PreparedHand&) const {
    return false;
}

int CardCombination::GetNumberOfCardsByValue(int value, std::span<const int> hand) {
    int n = 0;
    for (int v : hand) n += v == value ? 1 : 0;
    return n;
}

// Ace, Two, Three, Four and Five each once among the naturals, the wild cards making up the rest.
bool CardCombination::IsLowAceStraight(const PreparedHand& hand) {
    int once = 0;
    for (int v : {12, 0, 1, 2, 3}) once += hand.Count(v) == 1 ? 1 : 0;
    return once + hand.currNumberOfWildCards == 5;
}

bool CardCombination::IsStraight(const PreparedHand& hand) {
    return rules::IsStraight(hand);
}

bool CardCombination::IsFlush(const PreparedHand& hand) {
    return rules::IsFlush(hand);
}

bool CardCombination::IsRoyalFlush(const PreparedHand& hand) {
    return rules::IsRoyalFlush(hand);
}

}  // namespace vp
