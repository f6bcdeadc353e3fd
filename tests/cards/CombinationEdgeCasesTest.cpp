// The detected combination of hands in named variants, including wild twos and the joker.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cards/CardCombinationCreator.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

// One hand and the class name expected for it. The variant belongs to the case because its
// paytable decides the name: four sevens with a king are CC45sThruKings in DOUBLE DOUBLE BONUS
// PLUS but CC45sThru10s in SUPER DOUBLE BONUS. The order of the cards can matter too: in ACES AND
// EIGHTS, "Ts Js Qs Ks As" is CCSequentialRoyalFlush, and the same cards reversed are
// CCRoyalFlush.
struct Case {
    const char* variant;
    const char* cards;
    const char* expected;
};

// In wild-two variants a "2" is that suit's wild two; "X" is the joker.
const Case kCases[] = {
    // Natural hands.
    {"JACKS OR BETTER", "3c Jd 7h Js 5c", "CCJacksOrBetter"},
    {"JACKS OR BETTER", "3c Td 7h Ts 5c", "CCNone"},
    {"JACKS OR BETTER", "Ac 2d 3h 4s 5c", "CCStraight"},
    {"JACKS OR BETTER", "Tc Jd Qh Ks Ac", "CCStraight"},
    {"JACKS OR BETTER", "Jc Qd Kh As 2c", "CCNone"},
    {"JACKS OR BETTER", "Ts Js Qs Ks As", "CCRoyalFlush"},
    {"JACKS OR BETTER", "9h Th Jh Qh Kh", "CCStraightFlush"},
    {"JACKS OR BETTER", "Ah 2h 3h 4h 5h", "CCStraightFlush"},
    {"JACKS OR BETTER", "3c 3d 3h 7s 7c", "CCFullHouse"},
    {"TENS OR BETTER", "3c Td 7h Ts 5c", "CCTensOrBetter"},
    {"TRIPLE BONUS POKER", "3c Kd 7h Ks 5c", "CCKingsOrBetter"},
    {"TRIPLE BONUS POKER", "3c Qd 7h Qs 5c", "CCNone"},
    {"JOKER POKER", "7c 7d X 7s 7h", "CC5OfAKind"},
    {"JOKER POKER", "3s 5s 4s X 7s", "CCStraightFlush"},
    {"JOKER POKER", "5c 5d X 5s 3c", "CC4OfAKind"},
    {"JOKER POKER", "3c X 3h Js Jc", "CCFullHouse"},
    {"JOKER POKER", "3c Jc 9c X 5c", "CCFlush"},
    {"JOKER POKER", "3c 4d 5h X 7c", "CCStraight"},
    {"JOKER POKER", "Ac 2d 3h X 5s", "CCStraight"},
    {"JOKER POKER", "Kc Jd X Ks 5c", "CC3OfAKind"},
    {"JOKER POKER", "Jc Jd 3h 3s 5c", "CCTwoPair"},
    {"JOKER POKER", "3c Kd 7h X 5c", "CCKingsOrBetter"},
    {"JOKER POKER", "3c 9d 7h X 5c", "CCNone"},
    {"JOKER POKER", "3c Kd Ks 7h 5c", "CCKingsOrBetter"},
    {"JOKER POKER", "3c Qd Qs 7h 5c", "CCNone"},
    {"JOKER POKER", "X 3d 3s 7h 9c", "CC3OfAKind"},
    {"JOKER POKER (ACES OR BETTER)", "3c Ad 7h X 5c", "CCPairOfAces"},
    {"JOKER POKER (ACES OR BETTER)", "3c Kd 7h X 5c", "CCNone"},
    {"DEUCES WILD", "2c 2d 7h 9s 5c", "CCStraight"},
    {"DEUCES WILD", "2c 7d 7h 9s 5c", "CC3OfAKind"},
    {"DEUCES WILD", "2c 7d 7h 9s 9c", "CCFullHouse"},
    {"DEUCES WILD", "2c 2d 7h 7s 5c", "CC4OfAKind"},
    {"DEUCES WILD", "2c 3d 4h As 6c", "CCNone"},
    {"DEUCES WILD", "2c 7d Kh 9s 5c", "CCNone"},
    {"DEUCES WILD", "3c 3d 7h 7s 5c", "CCNone"},
    {"DEUCES WILD", "3c 3d 3h 7s 7c", "CCFullHouse"},
    // Four-of-a-kind bonuses and their kickers.
    {"DOUBLE DOUBLE BONUS", "Ac 4d Ad Ah As", "CC4AcesWithAny234"},
    {"DOUBLE DOUBLE BONUS", "Ac 3d Ad Ah As", "CC4AcesWithAny234"},
    {"DOUBLE DOUBLE BONUS", "Ac Kd Ad Ah As", "CC4Aces"},
    {"DOUBLE DOUBLE BONUS", "2c 2d 2h 2s 3s", "CC42s3s4sWithAce234"},
    {"DOUBLE DOUBLE BONUS", "4c 4d 4h 4s Ac", "CC42s3s4sWithAce234"},
    {"DOUBLE DOUBLE BONUS", "4c 4d 4h 4s Jc", "CC42s3s4s"},
    {"DOUBLE JACKPOT POKER", "Ac Ad Ah As Kc", "CC4AcesWithKQJ"},
    {"DOUBLE JACKPOT POKER", "Jc Jd Jh Js 5c", "CC4KQJ"},
    {"DOUBLE JACKPOT POKER", "Jc Jd Jh Js Kc", "CC4KQJWithAceKQJ"},
    {"DOUBLE JACKPOT POKER", "Jc Jd Jh Js Qc", "CC4KQJWithAceKQJ"},
    {"DOUBLE JACKPOT POKER", "Kc Kd Kh Ks Jc", "CC4KQJWithAceKQJ"},
    {"DOUBLE JACKPOT POKER", "3c 3d 3h 3s 5c", "CC42sThru10s"},
    {"ACES AND FACES", "Qc Qd Qh Qs 3c", "CC4JsQsKs"},
    {"ACES AND FACES", "3c 3d 3h 3s 5c", "CCFour2sThru10s"},
    {"ACES AND FACES", "Ac Ad Ah As 5c", "CC4Aces"},
    {"BONUS POKER", "5c 5d 5h 5s 2c", "CC45sThruKings"},
    {"DOUBLE DOUBLE BONUS PLUS", "7c 7d 7h 7s Ac", "CC45sThruKingsPlusAce"},
    {"DOUBLE DOUBLE BONUS PLUS", "7c 7d 7h 7s Kc", "CC45sThruKings"},
    {"SUPER DOUBLE BONUS", "7c 7d 7h 7s Kc", "CC45sThru10s"},
    {"SUPER DOUBLE BONUS", "Qc Qd Qh Qs 3c", "CC4JsQsKs"},
    {"SUPER DOUBLE BONUS", "2c 2d 2h 2s 3c", "CC42s3s4s"},
    {"DOUBLE DOUBLE ACES AND FACES", "Ac Ad Ah As Jc", "CC4AcesWithJQK"},
    {"DOUBLE DOUBLE ACES AND FACES", "Ac Ad Ah As 2c", "CC4Aces"},
    {"DOUBLE DOUBLE ACES AND FACES", "Jc Jd Jh Js Ac", "CC4JQKWithJQKA"},
    {"DOUBLE DOUBLE ACES AND FACES", "Jc Jd Jh Js 9c", "CC4JsQsKs"},
    {"SUPER DOUBLE DOUBLE BONUS", "Ac Ad Ah As Qc", "CC4AcesWithAnyJQK"},
    {"SUPER DOUBLE DOUBLE BONUS", "Kc Kd Kh Ks Jc", "CC4JQKWithJQKA"},
    {"SUPER DOUBLE DOUBLE BONUS", "Ac Ad Ah As 9c", "CC4Aces"},
    {"ACES AND EIGHTS", "8c 8d 8h 8s 3c", "CC4AcesOr8s"},
    {"ACES AND EIGHTS", "Ac Ad Ah As 3c", "CC4AcesOr8s"},
    {"ACES AND EIGHTS", "7c 7d 7h 7s 3c", "CC4Sevens"},
    {"ACES AND EIGHTS", "Kc Kd Kh Ks 3c", "CC4OfAKind"},
    {"ACES AND EIGHTS", "Ts Js Qs Ks As", "CCSequentialRoyalFlush"},
    {"ACES AND EIGHTS", "As Ks Qs Js Ts", "CCRoyalFlush"},
    // Wild-card hands and the special royals.
    {"DEUCES WILD", "7c 7d 2c 2d 7h", "CC5OfAKind"},
    {"DEUCES WILD", "2c 2d 2h 9s 9c", "CC5OfAKind"},
    {"DEUCES WILD", "2c 2d 2h 9s Tc", "CC4OfAKind"},
    {"DEUCES WILD", "2c 6d 2d 2h 2s", "CC4Deuces"},
    {"DEUCES WILD", "2c 2d 2h 2s 5c", "CC4Deuces"},
    {"DEUCES WILD", "Ad Jd 2c 2h Td", "CCWildRoyalFlush"},
    {"DEUCES WILD", "Th Jh Qh 2c 2d", "CCWildRoyalFlush"},
    {"DEUCES WILD", "2c 8h 9h Th Jh", "CCStraightFlush"},
    {"DEUCES WILD", "Ks As Ts Qs Js", "CCNaturalRoyalFlush"},
    {"SUPER BONUS DEUCES WILD", "Jc Jd Jh Js 2c", "CC5OfAKindWith1Deuce"},
    {"SUPER BONUS DEUCES WILD", "2c 2d 2h 2s Ac", "CC4DeucesWithAce"},
    {"SUPER BONUS DEUCES WILD", "2c 2d 2h 2s 7c", "CCFourDeuces"},
    {"BONUS DEUCES WILD", "Ac Ad Ah As 2c", "CCFiveAces"},
    {"BONUS DEUCES WILD", "3c 3d 3h 3s 2c", "CC53s4s5s"},
    {"BONUS DEUCES WILD", "Qc Qd Qh Qs 2c", "CC56sThruKings"},
    {"BONUS DEUCES WILD", "2c 2d 2h 2s Ac", "CC4DeucesWithAce"},
    {"BONUS DEUCES WILD", "2c 2d 2h 2s Kc", "CC4Deuces"},
    {"DEUCES WILD BONUS POKER", "Ac Ad Ah As 2c", "CC5Aces"},
    {"DEUCES WILD BONUS POKER", "2c 2d 2h 2s Ac", "CC4DeucesPlusAce"},
    {"JOKER POKER", "X Td Jd Qd Kd", "CCRoyalFlushWithJoker"},
    {"JOKER POKER", "Ts Js Qs Ks As", "CCSequentialRoyalFlush"},
    {"JOKER POKER", "Ts Js Qs X As", "CCRoyalFlushWithJoker"},
    {"JOKER POKER", "Js Ts Qs Ks As", "CCNaturalRoyalFlush"},
    {"DOUBLE JOKER POKER", "7c 7d 7h 7s X", "CC5OfAKind"},
    {"2 WAYS ROYAL", "Qd Jd Kd Ad Td", "CCHiRoyalFlush"},
    {"2 WAYS ROYAL", "2h 4h 3h 6h 5h", "CCLoRoyalFlush"},
    {"2 WAYS ROYAL", "Ah 2h 3h 4h 5h", "CCStraightFlush"},
    {"DEUCES AND JOKER POKER", "2c 2d 2h X 9c", "CCFourDeuces"},
    {"DEUCES AND JOKER POKER", "2c 2d 2h 2s X", "CC4DeucesWithJoker"},
    {"DEUCES AND JOKER POKER", "2c 2d X Ks As", "CCWildRoyalFlush"},
    {"DEUCES AND JOKER POKER", "X 7c 7d 3h 9s", "CC3OfAKind"},
    {"DEUCES AND JOKER POKER", "X 2c 2d 9h 9s", "CC5OfAKind"},
};

TEST(CombinationEdgeCases, DetectedCombinationInVariant) {
    for (const Case& c : kCases) {
        // All rows share the same two checks, so the trace is what tells which variant and hand
        // failed.
        SCOPED_TRACE(std::string(c.variant) + ": " + c.cards);
        // Declared before the detector and so destroyed after it: SetPaytable is given a bare
        // pointer, and the paytable has to be alive while the detector uses it.
        const auto p = test::Variant(c.variant);
        HandDetector detector;
        detector.SetPaytable(p.get());
        // The paytable is needed to read the cards, since the text alone does not settle them:
        // "2c" is a wild two in DEUCES WILD and an ordinary two in JACKS OR BETTER.
        const auto hand = test::Hand(*p, c.cards);
        EXPECT_EQ(detector.GetHandCombination(hand).ClassName(), c.expected);
        // The ID equals the class name except for a hand without a combination, which is CCNone by
        // class but "NONE" by ID. Wrapping the literal in std::string makes this a comparison of
        // text; two plain char pointers would be compared by address.
        EXPECT_EQ(detector.GetHandCombinationID(hand),
                  c.expected == std::string("CCNone") ? "NONE" : c.expected);
    }
}

// The shared predicates on hands outside any paytable.
struct PredicateCase {
    // Thirteen codes to a suit, in the order spades, hearts, diamonds, clubs, and within a suit
    // from 0 for the Two to 12 for the Ace. So 36 is 2 * 13 + 10, the Queen of diamonds, and 47 is
    // 3 * 13 + 8, the Ten of clubs.
    std::array<int, 5> codes;
    bool straight;
    bool flush;
    bool royal;
};

// A wild has no rank or suit of its own and fills whatever gap the naturals leave: beside 12, 13,
// 27 and 41 (A 2 3 4) it serves as the Five. It cannot mend a pair, so A 2 2 3 with a wild is no
// straight.
constexpr int W = kWildCode;
const PredicateCase kPredicates[] = {
    {{12, 13, 27, 41, 3}, true, false, false},  // A 2 3 4 5 mixed suits
    {{8, 22, 36, 50, 12}, true, false, false},  // T J Q K A mixed suits
    {{9, 23, 37, 51, 0}, false, false, false},  // J Q K A 2
    {{W, 12, 13, 27, 41}, true, false, false},  // wild + A 2 3 4
    {{W, 12, 1, 2, 3}, true, true, false},      // wild + A 3 4 5 of spades
    {{W, 12, 0, 13, 1}, false, false, false},   // wild + A 2 2 3
    {{W, W, W, W, 7}, true, false, false},      // four wild + spade Nine: no royal, no flush
    {{W, W, W, W, W}, true, false, true},       // five wild: royal, not a flush
    {{W, 1, 2, 3, 17}, true, false, false},     // one wild, naturals of two suits
    {{W, W, 34, 36, 38}, true, true, true},     // two wild + Diamond T Q A
    {{W, W, 34, 36, 25}, true, false, false},   // two wild + T Q of diamonds, heart A
    {{W, W, W, W, 47}, true, false, true},      // four wild + club Ten
};

TEST(CombinationEdgeCases, SharedPredicates) {
    for (const auto& c : kPredicates) {
        PreparedHand h;
        // The predicates read the prepared form rather than the raw codes, so this has to come
        // before them.
        h.Prepare(c.codes);
        SCOPED_TRACE(::testing::PrintToString(c.codes));
        // The three answers are checked separately because none follows from the others. Five
        // wilds are a straight and a royal but not a flush, and one wild with A 3 4 5 of spades is
        // a straight and a flush but not a royal.
        EXPECT_EQ(CardCombination::IsStraight(h), c.straight);
        EXPECT_EQ(CardCombination::IsFlush(h), c.flush);
        // The naturals must share a suit as well as fit the ranks: two wilds with T Q A of
        // diamonds are a royal, but with the Ace in hearts they are not.
        EXPECT_EQ(CardCombination::IsRoyalFlush(h), c.royal);
    }
}

// Global because the sink below is a plain function with no state of its own. The messages add up
// across calls, so it is cleared before each step that counts them.
std::vector<std::string> gWarnings;
void CollectWarning(std::string_view message) {
    // Stored as an owned string, since a view may not outlast the call that passed it.
    gWarnings.emplace_back(message);
}

// Each rule is placed first and then last in a two-row paytable, which shows that the warning
// depends on the walk reaching the row and not on the row merely being in the table.
TEST(CombinationEdgeCases, RulesWithoutImplementationWarnWhenReachedAndAnswerFalse) {
    const auto job = test::Variant("JACKS OR BETTER");
    const auto jacks = test::Codes(test::Hand(*job, "3c Jd 7h Js 5c"));
    // The same hand with the second Jack swapped for a Nine, so there is no pair left to match
    // CCJacksOrBetter.
    const auto nothing = test::Codes(test::Hand(*job, "3c Jd 7h 9s 5c"));
    for (const char* name : {"CCFourDeucesWithAce", "CCRoyalFlushWithDeuce", "CCWildRoyalWith2s"}) {
        SCOPED_TRACE(name);
        // One detector serves both paytables below; each SetPaytable call switches it to the next.
        HandDetector d(&CollectWarning);
        // First row: every hand reaches it, and the walk goes on below it.
        Paytable first;
        // The pay of 100 makes a wrong match easy to see, as the real rule beside it pays 1.
        first.rows.emplace_back(CreateCombinationByClassName(name), 100, 0, 0, 0, 0);
        first.rows.emplace_back(CardCombinationCreator<CCJacksOrBetter>::Create(), 1, 0, 0, 0, 0);
        first.Init();
        d.SetPaytable(&first);
        gWarnings.clear();
        // Rows count from 0, so 1 is CCJacksOrBetter: the unimplemented row 0 was passed over
        // without ending the walk. A hand that matches no row gives -1.
        EXPECT_EQ(d.GetRowIndexForHand(jacks), 1);
        EXPECT_EQ(d.GetRowIndexForHand(nothing), -1);
        // Two hands were looked up and both passed row 0, so there are two warnings: a repeated
        // one is not suppressed.
        EXPECT_EQ(gWarnings, (std::vector<std::string>(2, "Not jet implemented")));
        // Last row: only a hand that matches nothing above reaches it.
        Paytable last;
        last.rows.emplace_back(CardCombinationCreator<CCJacksOrBetter>::Create(), 1, 0, 0, 0, 0);
        last.rows.emplace_back(CreateCombinationByClassName(name), 100, 0, 0, 0, 0);
        last.Init();
        d.SetPaytable(&last);
        gWarnings.clear();
        // The pair of Jacks matches row 0 and the walk stops there, so the rule in row 1 is not
        // reached and no warning is due.
        EXPECT_EQ(d.GetCoinValueForHand(jacks, 1), 1);
        EXPECT_TRUE(gWarnings.empty());
        // No match pays 0, not the 100 of the row that was reached.
        EXPECT_EQ(d.GetCoinValueForHand(nothing, 1), 0);
        EXPECT_EQ(gWarnings, (std::vector<std::string>{"Not jet implemented"}));

        // The rule alone answers false and reports nothing: the detector that reaches its row
        // warns (above).
        const auto cc = CreateCombinationByClassName(name);
        // This is how a caller can tell a rule that has no implementation from one that merely did
        // not match, since isCombination answers false for both.
        EXPECT_FALSE(cc->IsImplemented());
        PreparedHand h;
        // Four wilds and the Ace of spades: even a hand this strong gets false from each of the
        // three rules.
        h.Prepare({W, W, W, W, 12});
        gWarnings.clear();
        EXPECT_FALSE(cc->isCombination(h));
        EXPECT_TRUE(gWarnings.empty());
    }
    // The counterpart: a rule with an implementation says so, which a constant false would not
    // pass.
    EXPECT_TRUE(CCRoyalFlush{}.IsImplemented());

    // Without a sink of its own a detector writes the warning on standard error.
    Paytable p;
    p.rows.emplace_back(CreateCombinationByClassName("CCWildRoyalWith2s"), 100, 0, 0, 0, 0);
    // Built without the CollectWarning argument, so the default sink is in use.
    HandDetector plain;
    plain.SetPaytable(&p);
    // Capturing has to start before the lookup, because the warning is written during it;
    // GetCapturedStderr then ends the capture and returns the text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(plain.GetRowIndexForHand(nothing), -1);
    // The default sink adds the "warning: " prefix and the line break; a custom sink gets the bare
    // message, as the comparisons with gWarnings above show.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: Not jet implemented\n");
}

}  // namespace
}  // namespace vp
