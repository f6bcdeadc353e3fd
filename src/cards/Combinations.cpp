#include "cards/Combinations.h"

namespace vp {

namespace {

// Values: 0 Two, 1 Three, 2 Four, 3 Five, 4 Six, 5 Seven, 6 Eight, 7 Nine, 8 Ten, 9 Jack,
// 10 Queen, 11 King, 12 Ace.
enum : int { Two = 0, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King, Ace };

bool TwoPairPattern(const std::array<int, 5>& m) {
    return (m[0] == m[1] && m[2] == m[3]) || (m[1] == m[2] && m[3] == m[4]) ||
           (m[0] == m[1] && m[3] == m[4]);
}

// A pair above the threshold, or enough wild cards to make one.
bool ThresholdPair(const PreparedHand& h, int threshold) {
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
bool SomeValueWith(const PreparedHand& h, int from, int to, int n, bool withWild) {
    const int w = withWild ? h.currNumberOfWildCards : 0;
    for (int v = from; v <= to; ++v) {
        if (h.Count(v) + w == n) return true;
    }
    return false;
}

bool FourOfJQK(const PreparedHand& h) {
    return h.Count(King) == 4 || h.Count(Queen) == 4 || h.Count(Jack) == 4;
}

bool NotImplemented() {
    ReportEvaluationWarning("Not jet implemented");
    return false;
}

}  // namespace

bool CCNone::isCombination(const PreparedHand&) const {
    return true;
}

// Natural hands.
bool CCRoyalFlush::isCombination(const PreparedHand& h) const {
    return IsRoyalFlush(h);
}
bool CCStraightFlush::isCombination(const PreparedHand& h) const {
    return IsStraight(h) && IsFlush(h);
}
bool CCFlush::isCombination(const PreparedHand& h) const {
    return IsFlush(h);
}
bool CCStraight::isCombination(const PreparedHand& h) const {
    return IsStraight(h);
}

bool CC4OfAKind::isCombination(const PreparedHand& h) const {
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

bool CCFullHouse::isCombination(const PreparedHand& h) const {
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

bool CC3OfAKind::isCombination(const PreparedHand& h) const {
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

bool CCTwoPair::isCombination(const PreparedHand& h) const {
    return TwoPairPattern(h.modHand);
}
bool CCJacksOrBetter::isCombination(const PreparedHand& h) const {
    return ThresholdPair(h, 8);
}
bool CCTensOrBetter::isCombination(const PreparedHand& h) const {
    return ThresholdPair(h, 7);
}
bool CCKingsOrBetter::isCombination(const PreparedHand& h) const {
    return ThresholdPair(h, 10);
}
bool CCPairOfAces::isCombination(const PreparedHand& h) const {
    return h.Count(Ace) + h.currNumberOfWildCards > 1;
}

// Four-of-a-kind bonuses. Kicker terms ask for exactly one card of the value.
bool CC4Aces::isCombination(const PreparedHand& h) const {
    return h.Count(Ace) == 4;
}
bool CC4AcesOr8s::isCombination(const PreparedHand& h) const {
    const int w = h.currNumberOfWildCards;
    return h.Count(Ace) + w > 3 || h.Count(Eight) + w > 3;
}
bool CC4AcesWithAny234::isCombination(const PreparedHand& h) const {
    return h.Count(Ace) == 4 && (h.Count(Two) == 1 || h.Count(Three) == 1 || h.Count(Four) == 1);
}
bool CC4AcesWithKQJ::isCombination(const PreparedHand& h) const {
    return h.Count(Ace) == 4 && (h.Count(King) == 1 || h.Count(Queen) == 1 || h.Count(Jack) == 1);
}
bool CC4AcesWithJQK::isCombination(const PreparedHand& h) const {
    return CC4AcesWithKQJ::isCombination(h);
}
bool CC4AcesWithAnyJQK::isCombination(const PreparedHand& h) const {
    return CC4AcesWithKQJ::isCombination(h);
}
bool CC42s3s4s::isCombination(const PreparedHand& h) const {
    return h.Count(Two) == 4 || h.Count(Three) == 4 || h.Count(Four) == 4;
}
bool CC42s3s4sWithAce234::isCombination(const PreparedHand& h) const {
    return (h.Count(Two) == 4 || h.Count(Three) == 4 || h.Count(Four) == 4) &&
           (h.Count(Two) == 1 || h.Count(Three) == 1 || h.Count(Ace) == 1 || h.Count(Four) == 1);
}
bool CC42sThru10s::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Two, Ten, 4, true);
}
bool CCFour2sThru10s::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Two, Ten, 4, true);
}
bool CC45sThru10s::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Five, Ten, 4, true);
}
bool CC45sThruKings::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Five, King, 4, false);
}
bool CC45sThruKingsPlusAce::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Five, King, 4, false) && h.Count(Ace) > 0;
}
bool CC35sThruKingsPlusAce::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Five, King, 3, false) && h.Count(Ace) > 0;
}
bool CC4Sevens::isCombination(const PreparedHand& h) const {
    return h.Count(Seven) + h.currNumberOfWildCards > 3;
}
bool CC4JsQsKs::isCombination(const PreparedHand& h) const {
    return h.Count(Jack) == 4 || h.Count(Queen) == 4 || h.Count(King) == 4;
}
bool CC4KQJ::isCombination(const PreparedHand& h) const {
    return FourOfJQK(h);
}
bool CC4KQJWithAceKQJ::isCombination(const PreparedHand& h) const {
    return FourOfJQK(h) &&
           (h.Count(Ace) == 1 || h.Count(King) == 1 || h.Count(Queen) == 1 || h.Count(Jack) == 1);
}
bool CC4JQKWithJQKA::isCombination(const PreparedHand& h) const {
    return CC4KQJWithAceKQJ::isCombination(h);
}

// Wild-card hands. The encoding does not tell a wild two from a joker: both are "deuces" here.
bool CC5OfAKind::isCombination(const PreparedHand& h) const {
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
bool CC5OfAKindWith1Deuce::isCombination(const PreparedHand& h) const {
    const auto& m = h.modHand;
    return h.currNumberOfWildCards == 1 && m[0] == m[1] && m[1] == m[2] && m[2] == m[3];
}
bool CC5Aces::isCombination(const PreparedHand& h) const {
    return h.Count(Ace) + h.currNumberOfWildCards == 5;
}
bool CCFiveAces::isCombination(const PreparedHand& h) const {
    return h.Count(Ace) + h.currNumberOfWildCards == 5;
}
bool CC53s4s5s::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Three, Five, 5, true);
}
bool CCFive345::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Three, Five, 5, true);
}
bool CC56sThruKings::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Six, King, 5, true);
}
bool CCFive6K::isCombination(const PreparedHand& h) const {
    return SomeValueWith(h, Six, King, 5, true);
}
bool CC4Deuces::isCombination(const PreparedHand& h) const {
    return h.currNumberOfWildCards > 3;
}
bool CCFourDeuces::isCombination(const PreparedHand& h) const {
    return h.currNumberOfWildCards == 4;
}
bool CC4DeucesWithJoker::isCombination(const PreparedHand& h) const {
    return h.currNumberOfWildCards == 5;
}
bool CC4DeucesWithAce::isCombination(const PreparedHand& h) const {
    return h.currNumberOfWildCards == 4 && h.Count(Ace) == 1;
}
bool CC4DeucesPlusAce::isCombination(const PreparedHand& h) const {
    return CC4DeucesWithAce::isCombination(h);
}
bool CCFourDeucesWithAce::isCombination(const PreparedHand&) const {
    return NotImplemented();
}

// Royal flushes.
bool CCNaturalRoyalFlush::isCombination(const PreparedHand& h) const {
    return IsRoyalFlush(h) && h.currNumberOfWildCards == 0;
}
bool CCWildRoyalFlush::isCombination(const PreparedHand& h) const {
    return IsRoyalFlush(h) && h.currNumberOfWildCards > 0;
}
bool CCRoyalFlushWithJoker::isCombination(const PreparedHand& h) const {
    return IsRoyalFlush(h) && h.currNumberOfWildCards > 0;
}
bool CCHiRoyalFlush::isCombination(const PreparedHand& h) const {
    return IsRoyalFlush(h);
}
bool CCLoRoyalFlush::isCombination(const PreparedHand& h) const {
    // A straight flush whose naturals all lie among Two..Six: none from Seven up.
    return IsStraight(h) && IsFlush(h) && (h.valueMask & 0x1FE0u) == 0;
}
bool CCSequentialRoyalFlush::isCombination(const PreparedHand& h) const {
    if (h.currNumberOfWildCards != 0 || !IsFlush(h)) return false;
    for (int i = 0; i < 5; ++i) {
        if (h.handRaw[i] % 13 != Ten + i) return false;  // Ten, Jack, Queen, King, Ace in order
    }
    return true;
}
bool CCRoyalFlushWithDeuce::isCombination(const PreparedHand&) const {
    return NotImplemented();
}
bool CCWildRoyalWith2s::isCombination(const PreparedHand&) const {
    return NotImplemented();
}

}  // namespace vp
