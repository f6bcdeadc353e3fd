#pragma once

// The rule of every combination class as an inline function of the prepared hand, so that the
// detector's row walk can run them without a virtual call; each class's isCombination is the
// same function. Internal to cards/.

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "cards/CardCombination.h"

namespace vp::rules {

inline constexpr std::uint32_t kAceBit = 1u << 12;
// In the four-bit counts per value, a count of two or more sets bit 1 or bit 2 of its nibble.
inline constexpr std::uint64_t kPairBits = 0x6666666666666ull;

inline bool NaturalsDiffer(const PreparedHand& h) {
    return (h.valueCounts & kPairBits) == 0;
}

inline int HighestBit(std::uint32_t mask) {
    return 31 - std::countl_zero(mask);
}

// The natural cards have pairwise different values inside one window of five ranks, the ace
// counting high (Ten..Ace) or low (Ace..Five); four or five wild cards are always a straight.
// This window rule contains the low-ace test (Ace to Five each once, wild cards making up the
// rest), so that needs no step of its own.
inline bool IsStraight(const PreparedHand& h) {
    if (h.currNumberOfWildCards > 3) return true;
    if (!NaturalsDiffer(h)) return false;
    const std::uint32_t mask = h.valueMask;
    if (HighestBit(mask) - std::countr_zero(mask) <= 4) return true;
    if ((mask & kAceBit) == 0) return false;
    const std::uint32_t rest = mask & ~kAceBit;  // the ace stands below the Two
    return rest == 0 || HighestBit(rest) <= 3;
}

// All naturals in one suit block, with at most three wild cards.
inline bool IsFlush(const PreparedHand& h) {
    return h.currNumberOfWildCards <= 3 && h.naturalsInOneSuit;
}

inline bool IsRoyalFlush(const PreparedHand& h) {
    const int w = h.currNumberOfWildCards;
    if (w == 5) return true;
    // Every natural among the Ten..Ace of its suit, all in one suit.
    const bool inRoyalRange = h.naturalsInOneSuit && (h.valueMask & 0xFFu) == 0;
    if (w == 0) return inRoyalRange && NaturalsDiffer(h);
    return inRoyalRange;
}

// Values: 0 Two, 1 Three, 2 Four, 3 Five, 4 Six, 5 Seven, 6 Eight, 7 Nine, 8 Ten, 9 Jack,
// 10 Queen, 11 King, 12 Ace.
enum : int { Two = 0, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King, Ace };

inline bool TwoPairPattern(const std::array<int, 5>& m) {
    return (m[0] == m[1] && m[2] == m[3]) || (m[1] == m[2] && m[3] == m[4]) ||
           (m[0] == m[1] && m[3] == m[4]);
}

// A pair above the threshold, or enough wild cards to make one.
inline bool ThresholdPair(const PreparedHand& h, int threshold) {
    const auto& m = h.modHand;
    for (int i = 0; i < 4; ++i) {
        if (m[i] == m[i + 1] && m[i] > threshold) return true;
    }
    const int w = h.currNumberOfWildCards;
    if (w >= 2) return true;
    if (w == 1) {
        for (int i = 0; i < 4; ++i) {
            if (m[i] > threshold) return true;
        }
    }
    return false;
}

// Some value in [from, to] with count + wild == n (wild counted only when asked).
inline bool SomeValueWith(const PreparedHand& h, int from, int to, int n, bool withWild) {
    const int w = withWild ? h.currNumberOfWildCards : 0;
    for (int v = from; v <= to; ++v) {
        if (h.Count(v) + w == n) return true;
    }
    return false;
}

inline bool FourOfJQK(const PreparedHand& h) {
    return h.Count(King) == 4 || h.Count(Queen) == 4 || h.Count(Jack) == 4;
}

// The three combinations that are declared but have no rule never hold. The rule itself says
// nothing: the detector that walks such a row reports it through its warning sink.
constexpr bool HasNoRule(std::string_view className) {
    return className == "CCFourDeucesWithAce" || className == "CCRoyalFlushWithDeuce" ||
           className == "CCWildRoyalWith2s";
}
inline bool NotImplemented() {
    return false;
}

inline bool RuleCCNone(const PreparedHand&) {
    return true;
}

// Natural hands.
inline bool RuleCCRoyalFlush(const PreparedHand& h) {
    return IsRoyalFlush(h);
}
inline bool RuleCCStraightFlush(const PreparedHand& h) {
    return IsStraight(h) && IsFlush(h);
}
inline bool RuleCCFlush(const PreparedHand& h) {
    return IsFlush(h);
}
inline bool RuleCCStraight(const PreparedHand& h) {
    return IsStraight(h);
}

inline bool RuleCC4OfAKind(const PreparedHand& h) {
    const auto& m = h.modHand;
    switch (h.currNumberOfWildCards) {
        case 0:
            return (m[0] == m[1] && m[1] == m[2] && m[2] == m[3]) ||
                   (m[1] == m[2] && m[2] == m[3] && m[3] == m[4]);
        case 1:
            return (m[0] == m[1] && m[1] == m[2]) || (m[1] == m[2] && m[2] == m[3]) ||
                   (m[2] == m[3] && m[3] == m[4]);
        case 2:
            return TwoPairPattern(m);
        case 3:
            return true;
        default:
            return false;
    }
}

inline bool RuleCCFullHouse(const PreparedHand& h) {
    const auto& m = h.modHand;
    switch (h.currNumberOfWildCards) {
        case 0:
            return (m[0] == m[1] && m[1] == m[2] && m[3] == m[4]) ||
                   (m[0] == m[1] && m[2] == m[3] && m[3] == m[4]);
        case 1:
            return TwoPairPattern(m);
        case 5:
            return true;
        default:
            return false;
    }
}

inline bool RuleCC3OfAKind(const PreparedHand& h) {
    const auto& m = h.modHand;
    switch (h.currNumberOfWildCards) {
        case 0:
            return (m[0] == m[1] && m[1] == m[2]) || (m[1] == m[2] && m[2] == m[3]) ||
                   (m[2] == m[3] && m[3] == m[4]);
        case 1:
            for (int i = 0; i < 4; ++i) {
                if (m[i] == m[i + 1] && m[i] < kWildCode) return true;
            }
            return false;
        case 2:
            return true;
        default:
            return false;
    }
}

inline bool RuleCCTwoPair(const PreparedHand& h) {
    return TwoPairPattern(h.modHand);
}
inline bool RuleCCJacksOrBetter(const PreparedHand& h) {
    return ThresholdPair(h, 8);
}
inline bool RuleCCTensOrBetter(const PreparedHand& h) {
    return ThresholdPair(h, 7);
}
inline bool RuleCCKingsOrBetter(const PreparedHand& h) {
    return ThresholdPair(h, 10);
}
inline bool RuleCCPairOfAces(const PreparedHand& h) {
    return h.Count(Ace) + h.currNumberOfWildCards > 1;
}

// Four-of-a-kind bonuses. Kicker terms ask for exactly one card of the value.
inline bool RuleCC4Aces(const PreparedHand& h) {
    return h.Count(Ace) == 4;
}
inline bool RuleCC4AcesOr8s(const PreparedHand& h) {
    const int w = h.currNumberOfWildCards;
    return h.Count(Ace) + w > 3 || h.Count(Eight) + w > 3;
}
inline bool RuleCC4AcesWithAny234(const PreparedHand& h) {
    return h.Count(Ace) == 4 && (h.Count(Two) == 1 || h.Count(Three) == 1 || h.Count(Four) == 1);
}
inline bool RuleCC4AcesWithKQJ(const PreparedHand& h) {
    return h.Count(Ace) == 4 && (h.Count(King) == 1 || h.Count(Queen) == 1 || h.Count(Jack) == 1);
}
inline bool RuleCC4AcesWithJQK(const PreparedHand& h) {
    return RuleCC4AcesWithKQJ(h);
}
inline bool RuleCC4AcesWithAnyJQK(const PreparedHand& h) {
    return RuleCC4AcesWithKQJ(h);
}
inline bool RuleCC42s3s4s(const PreparedHand& h) {
    return h.Count(Two) == 4 || h.Count(Three) == 4 || h.Count(Four) == 4;
}
inline bool RuleCC42s3s4sWithAce234(const PreparedHand& h) {
    return (h.Count(Two) == 4 || h.Count(Three) == 4 || h.Count(Four) == 4) &&
           (h.Count(Two) == 1 || h.Count(Three) == 1 || h.Count(Ace) == 1 || h.Count(Four) == 1);
}
inline bool RuleCC42sThru10s(const PreparedHand& h) {
    return SomeValueWith(h, Two, Ten, 4, true);
}
inline bool RuleCCFour2sThru10s(const PreparedHand& h) {
    return SomeValueWith(h, Two, Ten, 4, true);
}
inline bool RuleCC45sThru10s(const PreparedHand& h) {
    return SomeValueWith(h, Five, Ten, 4, true);
}
inline bool RuleCC45sThruKings(const PreparedHand& h) {
    return SomeValueWith(h, Five, King, 4, false);
}
inline bool RuleCC45sThruKingsPlusAce(const PreparedHand& h) {
    return SomeValueWith(h, Five, King, 4, false) && h.Count(Ace) > 0;
}
inline bool RuleCC35sThruKingsPlusAce(const PreparedHand& h) {
    return SomeValueWith(h, Five, King, 3, false) && h.Count(Ace) > 0;
}
inline bool RuleCC4Sevens(const PreparedHand& h) {
    return h.Count(Seven) + h.currNumberOfWildCards > 3;
}
inline bool RuleCC4JsQsKs(const PreparedHand& h) {
    return h.Count(Jack) == 4 || h.Count(Queen) == 4 || h.Count(King) == 4;
}
inline bool RuleCC4KQJ(const PreparedHand& h) {
    return FourOfJQK(h);
}
inline bool RuleCC4KQJWithAceKQJ(const PreparedHand& h) {
    return FourOfJQK(h) &&
           (h.Count(Ace) == 1 || h.Count(King) == 1 || h.Count(Queen) == 1 || h.Count(Jack) == 1);
}
inline bool RuleCC4JQKWithJQKA(const PreparedHand& h) {
    return RuleCC4KQJWithAceKQJ(h);
}

// Wild-card hands. The encoding does not tell a wild two from a joker: both are "deuces" here.
inline bool RuleCC5OfAKind(const PreparedHand& h) {
    const auto& m = h.modHand;
    switch (h.currNumberOfWildCards) {
        case 0:
            return false;
        case 1:
            return m[0] == m[1] && m[1] == m[2] && m[2] == m[3];
        case 2:
            return m[0] == m[1] && m[1] == m[2];
        case 3:
            return m[0] == m[1];
        default:
            return true;
    }
}
inline bool RuleCC5OfAKindWith1Deuce(const PreparedHand& h) {
    const auto& m = h.modHand;
    return h.currNumberOfWildCards == 1 && m[0] == m[1] && m[1] == m[2] && m[2] == m[3];
}
inline bool RuleCC5Aces(const PreparedHand& h) {
    return h.Count(Ace) + h.currNumberOfWildCards == 5;
}
inline bool RuleCCFiveAces(const PreparedHand& h) {
    return h.Count(Ace) + h.currNumberOfWildCards == 5;
}
inline bool RuleCC53s4s5s(const PreparedHand& h) {
    return SomeValueWith(h, Three, Five, 5, true);
}
inline bool RuleCCFive345(const PreparedHand& h) {
    return SomeValueWith(h, Three, Five, 5, true);
}
inline bool RuleCC56sThruKings(const PreparedHand& h) {
    return SomeValueWith(h, Six, King, 5, true);
}
inline bool RuleCCFive6K(const PreparedHand& h) {
    return SomeValueWith(h, Six, King, 5, true);
}
inline bool RuleCC4Deuces(const PreparedHand& h) {
    return h.currNumberOfWildCards > 3;
}
inline bool RuleCCFourDeuces(const PreparedHand& h) {
    return h.currNumberOfWildCards == 4;
}
inline bool RuleCC4DeucesWithJoker(const PreparedHand& h) {
    return h.currNumberOfWildCards == 5;
}
inline bool RuleCC4DeucesWithAce(const PreparedHand& h) {
    return h.currNumberOfWildCards == 4 && h.Count(Ace) == 1;
}
inline bool RuleCC4DeucesPlusAce(const PreparedHand& h) {
    return RuleCC4DeucesWithAce(h);
}
inline bool RuleCCFourDeucesWithAce(const PreparedHand&) {
    return NotImplemented();
}

// Royal flushes.
inline bool RuleCCNaturalRoyalFlush(const PreparedHand& h) {
    return IsRoyalFlush(h) && h.currNumberOfWildCards == 0;
}
inline bool RuleCCWildRoyalFlush(const PreparedHand& h) {
    return IsRoyalFlush(h) && h.currNumberOfWildCards > 0;
}
inline bool RuleCCRoyalFlushWithJoker(const PreparedHand& h) {
    return IsRoyalFlush(h) && h.currNumberOfWildCards > 0;
}
inline bool RuleCCHiRoyalFlush(const PreparedHand& h) {
    return IsRoyalFlush(h);
}
inline bool RuleCCLoRoyalFlush(const PreparedHand& h) {
    // A straight flush whose naturals all lie among Two..Six: none from Seven up.
    return IsStraight(h) && IsFlush(h) && (h.valueMask & 0x1FE0u) == 0;
}
inline bool RuleCCSequentialRoyalFlush(const PreparedHand& h) {
    if (h.currNumberOfWildCards != 0 || !IsFlush(h)) return false;
    for (int i = 0; i < 5; ++i) {
        if (h.handRaw[i] % 13 != Ten + i) return false;  // Ten, Jack, Queen, King, Ace in order
    }
    return true;
}
inline bool RuleCCRoyalFlushWithDeuce(const PreparedHand&) {
    return NotImplemented();
}
inline bool RuleCCWildRoyalWith2s(const PreparedHand&) {
    return NotImplemented();
}

}  // namespace vp::rules
