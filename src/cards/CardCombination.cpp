#include "cards/CardCombination.h"

#include <bit>
#include <cstdio>

#include "cards/HandDetector.h"

namespace vp {

namespace {

void WarnToStandardError(std::string_view message) {
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

EvaluationWarningSink gWarningSink = &WarnToStandardError;

constexpr std::uint32_t kAceBit = 1u << 12;
// In the four-bit counts per value, a count of two or more sets bit 1 or bit 2 of its nibble.
constexpr std::uint64_t kPairBits = 0x6666666666666ull;

bool NaturalsDiffer(const PreparedHand& hand) {
    return (hand.valueCounts & kPairBits) == 0;
}

int HighestBit(std::uint32_t mask) {
    return 31 - std::countl_zero(mask);
}

}  // namespace

void SetEvaluationWarningSink(EvaluationWarningSink sink) {
    gWarningSink = sink != nullptr ? sink : &WarnToStandardError;
}

void ReportEvaluationWarning(std::string_view message) {
    gWarningSink(message);
}

bool CardCombination::isCombination(const PreparedHand&) const {
    return false;
}

bool CardCombination::isCombination() const {
    return isCombination(HandDetector::instance().Prepared());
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

// The natural cards have pairwise different values inside one window of five ranks, the ace
// counting high (Ten..Ace) or low (Ace..Five); four or five wild cards are always a straight.
// The low-ace test is part of that window rule, so it needs no call of its own here.
bool CardCombination::IsStraight(const PreparedHand& hand) {
    const int w = hand.currNumberOfWildCards;
    if (w > 3) return true;
    const std::uint32_t mask = hand.valueMask;
    if (!NaturalsDiffer(hand)) return false;
    if (HighestBit(mask) - std::countr_zero(mask) <= 4) return true;
    if ((mask & kAceBit) == 0) return false;
    const std::uint32_t rest = mask & ~kAceBit;  // the ace stands below the Two
    return rest == 0 || HighestBit(rest) <= 3;
}

bool CardCombination::IsFlush(const PreparedHand& hand) {
    const int w = hand.currNumberOfWildCards;
    return w <= 3 && hand.naturalsInOneSuit;
}

bool CardCombination::IsRoyalFlush(const PreparedHand& hand) {
    const int w = hand.currNumberOfWildCards;
    if (w == 5) return true;
    // Every natural among the Ten..Ace of its suit, all in one suit.
    const bool inRoyalRange = hand.naturalsInOneSuit && (hand.valueMask & 0xFFu) == 0;
    if (w == 0) return inRoyalRange && NaturalsDiffer(hand);
    return inRoyalRange;
}

}  // namespace vp
