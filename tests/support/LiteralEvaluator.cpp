/*
 * Evaluates a five-card poker hand against a paytable by plain step-by-step rules, one small
 * predicate for each kind of row. LiteralPrepare turns cards or codes into a LiteralHand, which
 * holds the dealt order, sorted copies with and without the wild cards, and the number of wilds.
 * The predicates only read that hand, and a table ties them to class names. LiteralEvaluator looks
 * up the rule of each paytable row once, when it is built, and then takes the first row whose rule
 * holds, so row order decides between overlapping hands.
 */
#include "support/LiteralEvaluator.h"

#include <algorithm>
#include <stdexcept>

namespace vp::test {

namespace {

// Larger than any card code (0 to 51) and any value (0 to 12), so wild cards sort to the end and
// never equal a natural card. The index arithmetic of the rules below rests on this.
constexpr int kWild = 999;

// Card values: Two 0, Three 1, Four 2, Five 3, Six 4, Seven 5, Eight 6, Nine 7, Ten 8,
// Jack 9, Queen 10, King 11, Ace 12.
constexpr int kTwo = 0;
constexpr int kThree = 1;
constexpr int kFour = 2;
constexpr int kFive = 3;
constexpr int kSix = 4;
constexpr int kSeven = 5;
constexpr int kEight = 6;
constexpr int kTen = 8;
constexpr int kJack = 9;
constexpr int kQueen = 10;
constexpr int kKing = 11;
constexpr int kAce = 12;

// The Ten..Ace codes of each suit, as the combination base holds them.
const std::vector<std::vector<int>> kRoyalArrays = {
    {8, 9, 10, 11, 12}, {21, 22, 23, 24, 25}, {34, 35, 36, 37, 38}, {47, 48, 49, 50, 51}};

// Steps 2 to 6 of the preparation, once handRaw and the wild count are known.
void PrepareFromRaw(LiteralHand& h) {
    // Example: the codes 25, 999, 0, 13, 12 sort to 0, 12, 13, 25, 999. Their values are 0, 12, 0,
    // 12, 999, so modHandNoDeuces is 0, 12, 0, 12 and modHand is 0, 0, 12, 12, 999.
    const int w = h.currNumberOfWildCards;
    // 2. orderedHand: a copy of handRaw, sorted ascending.
    h.orderedHand = std::vector<int>(h.handRaw.begin(), h.handRaw.end());
    std::sort(h.orderedHand.begin(), h.orderedHand.end());
    // 3. orderedHandNoDeuces: a new array of the first 5 - W entries of orderedHand.
    h.orderedHandNoDeuces = std::vector<int>(5 - w);
    // The wilds sit at the end after the sort, so the first 5 - W entries are exactly the natural
    // cards.
    for (int i = 0; i < 5 - w; ++i) h.orderedHandNoDeuces[i] = h.orderedHand[i];
    // 4. The value array: 999 stays 999, any other code becomes code mod 13.
    std::vector<int> values(5);
    for (int i = 0; i < 5; ++i) {
        values[i] = h.orderedHand[i] == kWild ? kWild : h.orderedHand[i] % 13;
    }
    // 5. modHandNoDeuces: a new array of the first 5 - W values, still in code order.
    h.modHandNoDeuces = std::vector<int>(5 - w);
    for (int i = 0; i < 5 - w; ++i) h.modHandNoDeuces[i] = values[i];
    // 6. The value array sorted ascending is modHand.
    std::sort(values.begin(), values.end());
    h.modHand = std::move(values);
}

int GetNumberOfCardsByValue(int value, const std::vector<int>& hand) {
    int n = 0;
    for (int v : hand) {
        if (v == value) n = n + 1;
    }
    return n;
}

// c(v): natural cards of value v, counted in modHand (a wild 999 never matches).
int C(const LiteralHand& h, int value) {
    return GetNumberOfCardsByValue(value, h.modHand);
}

int W(const LiteralHand& h) {
    return h.currNumberOfWildCards;
}

int M(const LiteralHand& h, int i) {
    return h.modHand[i];
}

// Counts which of Ace, Two, Three, Four and Five occur exactly once; the wilds must supply the
// rest. Ace, Two, Four and two wilds give 3 + 2 = 5. A paired value is not counted, so A A 2 3 4
// reaches only 3.
bool IsLowAceStraight(const LiteralHand& h) {
    int once = 0;
    for (int v : {kAce, kTwo, kThree, kFour, kFive}) {
        if (GetNumberOfCardsByValue(v, h.modHandNoDeuces) == 1) once = once + 1;
    }
    return once + h.currNumberOfWildCards == 5;
}

// The gap scan over t, whose first w entries are the wild cards (-1).
bool GapScan(const std::vector<int>& t, int w) {
    // Walks up from the lowest natural card t[w], with e the next value wanted and g the wilds
    // spent on gaps. For w = 1 and t = -1, 4, 5, 7, 8, the 5 matches, 6 is missing and costs the
    // wild, then 7 and 8 match. A pair fails, because e only grows and the repeated value can
    // never meet it. Wilds left over extend the run at an end. Needs w of at most 4.
    int i = w;
    int e = t[w] + 1;
    int g = 0;
    while (i < 4) {
        if (t[i + 1] == e) {
            i = i + 1;
        } else if (g == w) {
            return false;
        } else {
            g = g + 1;
        }
        e = e + 1;
    }
    return true;
}

// True for an empty list as well.
bool AllInRange(const std::vector<int>& codes, int low, int high) {
    for (int c : codes) {
        if (c < low || c > high) return false;
    }
    return true;
}

// Each suit owns 13 consecutive codes, so a hand is of one suit when all its codes lie in one
// block. 999 lies in no block, so callers with wilds pass only the natural cards.
bool AllInOneSuitBlock(const std::vector<int>& codes) {
    for (int block : {0, 13, 26, 39}) {
        if (AllInRange(codes, block, block + 12)) return true;
    }
    return false;
}

// Looks for two equal neighbouring pairs in the sorted hand, the odd card being last, first or in
// the middle. Two wilds count as a pair too (999 equals 999), and four alike also match.
bool TwoPairPattern(const LiteralHand& h) {
    return (M(h, 0) == M(h, 1) && M(h, 2) == M(h, 3)) ||
           (M(h, 1) == M(h, 2) && M(h, 3) == M(h, 4)) || (M(h, 0) == M(h, 1) && M(h, 3) == M(h, 4));
}

bool NaturalPairAbove(const LiteralHand& h, int threshold) {
    for (int i = 0; i <= 3; ++i) {
        if (M(h, i) == M(h, i + 1) && M(h, i) > threshold) return true;
    }
    return false;
}

// The pair must lie strictly above the threshold. With one wild, a single natural card above it is
// enough, and the loop stops at index 3 because the wild is at index 4. Two wilds make the pair by
// themselves.
bool Threshold(const LiteralHand& h, int threshold) {
    if (NaturalPairAbove(h, threshold)) return true;
    if (W(h) >= 2) return true;
    if (W(h) == 1) {
        for (int i = 0; i <= 3; ++i) {
            if (M(h, i) > threshold) return true;
        }
        return false;
    }
    return false;
}

bool SomeValueCountIs(const LiteralHand& h, int from, int to, int n) {
    for (int v = from; v <= to; ++v) {
        if (C(h, v) == n) return true;
    }
    return false;
}

// The sum must equal n exactly: three Eights and one wild give 4, but four Eights and one wild
// give 5 and do not count as 4.
bool SomeValueWithWildIs(const LiteralHand& h, int from, int to, int n) {
    for (int v = from; v <= to; ++v) {
        if (C(h, v) + W(h) == n) return true;
    }
    return false;
}

// Natural hands.
bool RoyalFlush(const LiteralHand& h) {
    return LiteralIsRoyalFlush(h);
}
bool StraightFlush(const LiteralHand& h) {
    // Both checks must hold, and LiteralIsFlush is false from four wilds up, so such a hand is no
    // straight flush here.
    return LiteralIsStraight(h) && LiteralIsFlush(h);
}
bool FourOfAKind(const LiteralHand& h) {
    switch (W(h)) {
        case 0:
            return (M(h, 0) == M(h, 1) && M(h, 1) == M(h, 2) && M(h, 2) == M(h, 3)) ||
                   (M(h, 1) == M(h, 2) && M(h, 2) == M(h, 3) && M(h, 3) == M(h, 4));
        case 1:
            return (M(h, 0) == M(h, 1) && M(h, 1) == M(h, 2)) ||
                   (M(h, 1) == M(h, 2) && M(h, 2) == M(h, 3)) ||
                   (M(h, 2) == M(h, 3) && M(h, 3) == M(h, 4));
        case 2:
            // The wilds fill indexes 3 and 4 as one pair, so the pattern holds just when the three
            // natural cards contain a pair: 3, 3, 7, 999, 999 makes four Fives.
            return TwoPairPattern(h);
        case 3:
            return true;
        default:
            return false;
    }
}
bool FullHouse(const LiteralHand& h) {
    switch (W(h)) {
        case 0:
            return (M(h, 0) == M(h, 1) && M(h, 1) == M(h, 2) && M(h, 3) == M(h, 4)) ||
                   (M(h, 0) == M(h, 1) && M(h, 2) == M(h, 3) && M(h, 3) == M(h, 4));
        case 1:
            // The wild is last and equals no natural card, so this asks for two natural pairs at
            // indexes 0 to 3; the wild turns one of them into three.
            return TwoPairPattern(h);
        case 5:
            return true;
        default:
            return false;
    }
}
bool Flush(const LiteralHand& h) {
    return LiteralIsFlush(h);
}
bool Straight(const LiteralHand& h) {
    return LiteralIsStraight(h);
}
bool ThreeOfAKind(const LiteralHand& h) {
    switch (W(h)) {
        case 0:
            return (M(h, 0) == M(h, 1) && M(h, 1) == M(h, 2)) ||
                   (M(h, 1) == M(h, 2) && M(h, 2) == M(h, 3)) ||
                   (M(h, 2) == M(h, 3) && M(h, 3) == M(h, 4));
        case 1:
            for (int i = 0; i <= 3; ++i) {
                if (M(h, i) == M(h, i + 1) && M(h, i) < kWild) return true;
            }
            return false;
        case 2:
            // Two wilds join whichever natural card there is.
            return true;
        default:
            return false;
    }
}
bool TwoPair(const LiteralHand& h) {
    return TwoPairPattern(h);
}
bool JacksOrBetter(const LiteralHand& h) {
    // The threshold is the value just below the lowest paying pair: Ten is 8, so Jacks (9) and up
    // pass. The two rules below use 7 for Tens and 10 for Kings in the same way.
    return Threshold(h, 8);
}
bool TensOrBetter(const LiteralHand& h) {
    return Threshold(h, 7);
}
bool KingsOrBetter(const LiteralHand& h) {
    return Threshold(h, 10);
}
bool PairOfAces(const LiteralHand& h) {
    // One Ace with a wild is enough, and so are two wilds with no Ace.
    return C(h, kAce) + W(h) > 1;
}

// Four-of-a-kind bonuses.
bool FourAces(const LiteralHand& h) {
    // Only natural Aces count here, while FourAcesOr8s below adds the wilds.
    return C(h, kAce) == 4;
}
bool FourAcesOr8s(const LiteralHand& h) {
    return C(h, kAce) + W(h) > 3 || C(h, kEight) + W(h) > 3;
}
bool FourAcesWithAny234(const LiteralHand& h) {
    // Four Aces leave room for one more card, so a count of 1 tests that fifth card.
    return C(h, kAce) == 4 && (C(h, kTwo) == 1 || C(h, kThree) == 1 || C(h, kFour) == 1);
}
bool FourAcesWithKQJ(const LiteralHand& h) {
    return C(h, kAce) == 4 && (C(h, kKing) == 1 || C(h, kQueen) == 1 || C(h, kJack) == 1);
}
bool Four2s3s4s(const LiteralHand& h) {
    return C(h, kTwo) == 4 || C(h, kThree) == 4 || C(h, kFour) == 4;
}
bool Four2s3s4sWithAce234(const LiteralHand& h) {
    // The value held four times has a count of 4, not 1, so the second part can only be met by a
    // different fifth card: 2 2 2 2 3 passes, 2 2 2 2 9 does not.
    return (C(h, kTwo) == 4 || C(h, kThree) == 4 || C(h, kFour) == 4) &&
           (C(h, kTwo) == 1 || C(h, kThree) == 1 || C(h, kAce) == 1 || C(h, kFour) == 1);
}
bool Four2sThru10s(const LiteralHand& h) {
    return SomeValueWithWildIs(h, kTwo, kTen, 4);
}
bool Four5sThru10s(const LiteralHand& h) {
    return SomeValueWithWildIs(h, kFive, kTen, 4);
}
bool Four5sThruKings(const LiteralHand& h) {
    // Counts natural cards only, unlike the two rules above, which let wilds complete the four.
    return SomeValueCountIs(h, kFive, kKing, 4);
}
bool Four5sThruKingsPlusAce(const LiteralHand& h) {
    return SomeValueCountIs(h, kFive, kKing, 4) && C(h, kAce) > 0;
}
bool Three5sThruKingsPlusAce(const LiteralHand& h) {
    return SomeValueCountIs(h, kFive, kKing, 3) && C(h, kAce) > 0;
}
bool FourSevens(const LiteralHand& h) {
    return C(h, kSeven) + W(h) > 3;
}
bool FourJsQsKs(const LiteralHand& h) {
    return C(h, kJack) == 4 || C(h, kQueen) == 4 || C(h, kKing) == 4;
}
bool FourKQJ(const LiteralHand& h) {
    return C(h, kKing) == 4 || C(h, kQueen) == 4 || C(h, kJack) == 4;
}
bool FourKQJWithAceKQJ(const LiteralHand& h) {
    return (C(h, kKing) == 4 || C(h, kQueen) == 4 || C(h, kJack) == 4) &&
           (C(h, kAce) == 1 || C(h, kKing) == 1 || C(h, kQueen) == 1 || C(h, kJack) == 1);
}

// Wild-card hands.
bool FiveOfAKind(const LiteralHand& h) {
    // With W wilds the 5 - W natural cards come first in modHand and must all be equal. From four
    // wilds up there is at most one natural card, so nothing is left to compare.
    switch (W(h)) {
        case 0:
            return false;
        case 1:
            return M(h, 0) == M(h, 1) && M(h, 1) == M(h, 2) && M(h, 2) == M(h, 3);
        case 2:
            return M(h, 0) == M(h, 1) && M(h, 1) == M(h, 2);
        case 3:
            return M(h, 0) == M(h, 1);
        default:
            return true;
    }
}
bool FiveOfAKindWith1Deuce(const LiteralHand& h) {
    return W(h) == 1 && M(h, 0) == M(h, 1) && M(h, 1) == M(h, 2) && M(h, 2) == M(h, 3);
}
bool FiveAces(const LiteralHand& h) {
    return C(h, kAce) + W(h) == 5;
}
bool Five3s4s5s(const LiteralHand& h) {
    return SomeValueWithWildIs(h, kThree, kFive, 5);
}
bool Five6sThruKings(const LiteralHand& h) {
    return SomeValueWithWildIs(h, kSix, kKing, 5);
}
bool FourOrFiveDeuces(const LiteralHand& h) {
    return W(h) > 3;
}
bool ExactlyFourDeuces(const LiteralHand& h) {
    return W(h) == 4;
}
bool FiveDeuces(const LiteralHand& h) {
    // The hand keeps one count for all wild cards and does not tell their kinds apart, so this
    // rule, listed as CC4DeucesWithJoker, asks for five wilds.
    return W(h) == 5;
}
bool FourDeucesWithAce(const LiteralHand& h) {
    return W(h) == 4 && C(h, kAce) == 1;
}
// Declared without a rule: always false (the production classes also log a warning).
bool NoRule(const LiteralHand&) {
    return false;
}

// Royal flushes.
bool NaturalRoyalFlush(const LiteralHand& h) {
    return LiteralIsRoyalFlush(h) && W(h) == 0;
}
bool RoyalWithWild(const LiteralHand& h) {
    return LiteralIsRoyalFlush(h) && W(h) > 0;
}
bool LoRoyalFlush(const LiteralHand& h) {
    // A straight flush without a natural Seven to Ace, so its natural cards lie between Two and
    // Six. A 2 3 4 5 is ruled out by its Ace.
    if (!(LiteralIsStraight(h) && LiteralIsFlush(h))) return false;
    for (int v = kSeven; v <= kAce; ++v) {
        if (C(h, v) != 0) return false;
    }
    return true;
}
bool SequentialRoyalFlush(const LiteralHand& h) {
    if (W(h) != 0) return false;
    if (!LiteralIsFlush(h)) return false;
    const std::vector<int> wanted = {8, 9, 10, 11, 12};
    for (int i = 0; i < 5; ++i) {
        // handRaw keeps the dealt order, so the cards must lie as Ten, Jack, Queen, King, Ace from
        // left to right. The sorted copies could not show this.
        if (h.handRaw[i] % 13 != wanted[i]) return false;
    }
    return true;
}
bool AlwaysTrue(const LiteralHand&) {
    return true;
}

struct NamedRule {
    std::string_view name;
    LiteralRule rule;
};

// Several names may share one rule. Names tied to NoRule are still found, so a paytable that uses
// them is accepted and those rows simply never match.
const NamedRule kRules[] = {
    {"CCNone", AlwaysTrue},
    {"CCRoyalFlush", RoyalFlush},
    {"CCStraightFlush", StraightFlush},
    {"CC4OfAKind", FourOfAKind},
    {"CCFullHouse", FullHouse},
    {"CCFlush", Flush},
    {"CCStraight", Straight},
    {"CC3OfAKind", ThreeOfAKind},
    {"CCTwoPair", TwoPair},
    {"CCJacksOrBetter", JacksOrBetter},
    {"CCTensOrBetter", TensOrBetter},
    {"CCKingsOrBetter", KingsOrBetter},
    {"CCPairOfAces", PairOfAces},
    {"CC4Aces", FourAces},
    {"CC4AcesOr8s", FourAcesOr8s},
    {"CC4AcesWithAny234", FourAcesWithAny234},
    {"CC4AcesWithKQJ", FourAcesWithKQJ},
    {"CC4AcesWithJQK", FourAcesWithKQJ},
    {"CC4AcesWithAnyJQK", FourAcesWithKQJ},
    {"CC42s3s4s", Four2s3s4s},
    {"CC42s3s4sWithAce234", Four2s3s4sWithAce234},
    {"CC42sThru10s", Four2sThru10s},
    {"CCFour2sThru10s", Four2sThru10s},
    {"CC45sThru10s", Four5sThru10s},
    {"CC45sThruKings", Four5sThruKings},
    {"CC45sThruKingsPlusAce", Four5sThruKingsPlusAce},
    {"CC35sThruKingsPlusAce", Three5sThruKingsPlusAce},
    {"CC4Sevens", FourSevens},
    {"CC4JsQsKs", FourJsQsKs},
    {"CC4KQJ", FourKQJ},
    {"CC4KQJWithAceKQJ", FourKQJWithAceKQJ},
    {"CC4JQKWithJQKA", FourKQJWithAceKQJ},
    {"CC5OfAKind", FiveOfAKind},
    {"CC5OfAKindWith1Deuce", FiveOfAKindWith1Deuce},
    {"CC5Aces", FiveAces},
    {"CCFiveAces", FiveAces},
    {"CC53s4s5s", Five3s4s5s},
    {"CCFive345", Five3s4s5s},
    {"CC56sThruKings", Five6sThruKings},
    {"CCFive6K", Five6sThruKings},
    {"CC4Deuces", FourOrFiveDeuces},
    {"CCFourDeuces", ExactlyFourDeuces},
    {"CC4DeucesWithJoker", FiveDeuces},
    {"CC4DeucesWithAce", FourDeucesWithAce},
    {"CC4DeucesPlusAce", FourDeucesWithAce},
    {"CCFourDeucesWithAce", NoRule},
    {"CCNaturalRoyalFlush", NaturalRoyalFlush},
    {"CCWildRoyalFlush", RoyalWithWild},
    {"CCRoyalFlushWithJoker", RoyalWithWild},
    {"CCHiRoyalFlush", RoyalFlush},
    {"CCLoRoyalFlush", LoRoyalFlush},
    {"CCSequentialRoyalFlush", SequentialRoyalFlush},
    {"CCRoyalFlushWithDeuce", NoRule},
    {"CCWildRoyalWith2s", NoRule},
};

std::vector<std::string_view> RuleNames() {
    std::vector<std::string_view> names;
    for (const NamedRule& r : kRules) names.push_back(r.name);
    return names;
}

}  // namespace

// Takes codes 0 to 51, or 999 for a wild card. handRaw only views the caller's array, so that
// array must outlive the returned hand.
LiteralHand LiteralPrepare(const std::array<int, 5>& codes) {
    LiteralHand h;
    int w = 0;
    for (int i = 0; i < 5; ++i) {
        if (codes[i] == kWild) w = w + 1;
    }
    h.currNumberOfWildCards = w;
    h.handRaw = std::span<const int>(codes.data(), 5);
    PrepareFromRaw(h);
    return h;
}

LiteralHand LiteralPrepare(const std::array<Card, 5>& cards) {
    LiteralHand h;
    // 1. One code per position in dealt order; wild cards are 999 and are counted.
    h.codesFromCards = std::vector<int>(5);
    int w = 0;
    for (int i = 0; i < 5; ++i) {
        const int value = static_cast<int>(cards[i].value);
        // Both of these values are wild and become the same 999, which drops their suit and the
        // difference between them.
        if (value == 13 || value == 14) {
            h.codesFromCards[i] = kWild;
            w = w + 1;
        } else {
            // The suit's number is added as it stands, so it has to be the first code of its
            // block: value 12 with suit 13 gives 25, the last code of the second block.
            h.codesFromCards[i] = value + static_cast<int>(cards[i].suit);
        }
    }
    h.currNumberOfWildCards = w;
    // The view points into the hand's own vector. Moving a vector keeps its buffer, so handRaw
    // stays valid when the hand is returned.
    h.handRaw = std::span<const int>(h.codesFromCards.data(), 5);
    PrepareFromRaw(h);
    return h;
}

bool LiteralIsStraight(const LiteralHand& h) {
    // 1.
    if (IsLowAceStraight(h)) return true;
    // Past this point the low Ace straight is settled. With no wilds the sorted values must rise
    // by one each time; with more than three, the single natural card, if any, fits into some
    // straight.
    const int w = h.currNumberOfWildCards;
    // 2.
    if (w == 0) {
        const std::vector<int>& m = h.modHand;
        if (m[1] == m[0] + 1 && m[2] == m[0] + 2 && m[3] == m[0] + 3 && m[4] == m[0] + 4) {
            return true;
        }
        if (m[1] == m[0] + 1 && m[2] == m[0] + 2 && m[3] == m[0] + 3 && m[4] == 12 && m[0] == 0) {
            return true;
        }
        return false;
    }
    // 3.
    if (w > 3) return true;
    // 4.
    std::vector<int> t = h.modHand;
    // Turns the wilds from 999 into -1 so that the next sort puts them in front, where GapScan
    // expects them. This works on a copy, as the other rules need modHand unchanged.
    for (int& v : t) {
        if (v == kWild) v = -1;
    }
    std::sort(t.begin(), t.end());
    if (GapScan(t, w)) return true;
    // 5.
    if (t[4] == 12 && t[0] <= 3 && t[1] <= 3 && t[2] <= 3 && t[3] <= 3) {
        t[4] = 4;
        return GapScan(t, w);
    }
    return false;
}

bool LiteralIsFlush(const LiteralHand& h) {
    const int w = h.currNumberOfWildCards;
    if (w == 0) return AllInOneSuitBlock(h.orderedHand);
    if (w >= 1 && w <= 3) return AllInOneSuitBlock(h.orderedHandNoDeuces);
    // Four or five wilds are not called a flush, although LiteralIsStraight accepts them.
    return false;
}

bool LiteralIsRoyalFlush(const LiteralHand& h) {
    const int w = h.currNumberOfWildCards;
    if (w == 0) {
        for (const std::vector<int>& royal : kRoyalArrays) {
            // Without wilds orderedHandNoDeuces is the whole hand, sorted, so the dealt order does
            // not matter.
            if (h.orderedHandNoDeuces == royal) return true;
        }
        return false;
    }
    if (w >= 1 && w <= 4) {
        for (const std::vector<int>& royal : kRoyalArrays) {
            // The natural cards need only lie within Ten to Ace of one suit, as the wilds fill the
            // rest: 21, 23, 24, 25 and a wild pass. Repeated codes are not looked for, so the
            // codes must be distinct.
            if (AllInRange(h.orderedHandNoDeuces, royal.front(), royal.back())) return true;
        }
        return false;
    }
    // Five wilds always make a royal flush.
    return true;
}

LiteralRule LiteralRuleFor(std::string_view className) {
    for (const NamedRule& r : kRules) {
        if (r.name == className) return r.rule;
    }
    // Null means the name is unknown, which differs from a known name tied to NoRule.
    return nullptr;
}

std::span<const std::string_view> LiteralRuleNames() {
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<std::string_view> names = RuleNames();
    return names;
}

LiteralEvaluator::LiteralEvaluator(const Paytable& paytable) {
    for (const PaytableRow& r : paytable.rows) {
        Row row;
        row.className = std::string(r.cc->ClassName());
        row.rule = LiteralRuleFor(row.className);
        // An unknown class stops construction, so evaluation never meets a row without a rule.
        if (row.rule == nullptr) throw std::invalid_argument("no plain rule for " + row.className);
        row.pays = {r.payColumn1, r.payColumn2, r.payColumn3, r.payColumn4, r.payColumn5};
        rows.push_back(std::move(row));
    }
}

int LiteralEvaluator::FirstMatchingRow(const LiteralHand& h) const {
    // Rows are tried in paytable order. A royal flush also satisfies the straight flush, flush and
    // straight rules, so it gets its own pay only if its row stands above theirs. A CCNone row
    // always matches and hides the rows after it.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].rule(h)) return static_cast<int>(i);
    }
    return -1;
}

int LiteralEvaluator::PayFor(int row, int betNumber) const {
    // -1 from FirstMatchingRow pays nothing.
    if (row < 0) return 0;
    if (betNumber >= 1 && betNumber <= 4) return rows[row].pays[betNumber - 1];
    // Bets 1 to 4 use the first four columns; any other number, 0 or 6 included, is paid from the
    // fifth.
    return rows[row].pays[4];
}

int LiteralEvaluator::GetCoinValueForHand(const std::array<int, 5>& codes, int betNumber) const {
    const LiteralHand h = LiteralPrepare(codes);
    return PayFor(FirstMatchingRow(h), betNumber);
}

LiteralResult LiteralEvaluator::Evaluate(const std::array<int, 5>& codes, int betNumber) const {
    const LiteralHand h = LiteralPrepare(codes);
    const int row = FirstMatchingRow(h);
    // A hand that matches no row is reported as NONE with a pay of 0.
    return {row < 0 ? std::string("NONE") : rows[row].className, PayFor(row, betNumber)};
}

LiteralResult LiteralEvaluator::Evaluate(const std::array<Card, 5>& cards, int betNumber) const {
    // The hand owns its codes in this overload, so it does not depend on the cards once it is
    // prepared.
    const LiteralHand h = LiteralPrepare(cards);
    const int row = FirstMatchingRow(h);
    return {row < 0 ? std::string("NONE") : rows[row].className, PayFor(row, betNumber)};
}

}  // namespace vp::test
