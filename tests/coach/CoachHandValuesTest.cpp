// The values the hand history keeps, from the table's one source: the coach's values of the
// deal, the table's tables once built, or the deal alone while they are not. Each path gives
// what the history's own exact engine gives, to the last unit, for every hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/PaytableDefinition.h"
#include "cards/CardText.h"
#include "coach/CoachHandValues.h"
#include "coach/CoachJudgement.h"
#include "coach/CoachTables.h"
#include "history/HandValues.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

// A table of the player's own: jacks or better with the full house at 10 (it pays 9 built in),
// read from a file named so.
std::unique_ptr<Paytable> OwnTable() {
    PaytableDefinition d = PaytableDefinition::Of(*test::Variant("JACKS OR BETTER"));
    d.name = "MY JACKS";
    for (PaytableDefinition::Row& r : d.rows)
        if (r.combination == "CCFullHouse") r.pays = {10, 20, 30, 40, 50};
    std::unique_ptr<Paytable> p = d.Build();
    p->recordName = FileRecordName("mine.json", d);
    return p;
}

void ExpectSame(const std::optional<HandValues>& got, const std::optional<HandValues>& want,
                const std::string& what) {
    ASSERT_EQ(got.has_value(), want.has_value()) << what;
    if (!want) return;
    EXPECT_EQ(got->heldMask, want->heldMask) << what;
    EXPECT_EQ(got->bestMask, want->bestMask) << what;
    EXPECT_EQ(got->heldEV, want->heldEV) << what;
    EXPECT_EQ(got->bestEV, want->bestEV) << what;
    EXPECT_EQ(got->mistake, want->mistake) << what;
}

TEST(CoachHandValues, EveryPathGivesTheExactEnginesValuesForEveryHold) {
    struct Table {
        const char* name;
        std::unique_ptr<Paytable> paytable;
        std::vector<const char*> deals;
    };
    Table tables[] = {
        {"jacks or better",
         test::Variant("JACKS OR BETTER"),
         // A pair with a kicker; four kings pat (drawing to the four is as good: a tie);
         // a royal dealt.
         {"Qh Qc Kh 5s 8d", "Ks Kh Kd Kc 7s", "Ts Js Qs Ks As"}},
        {"deuces wild", test::Variant("DEUCES WILD"), {"2h 2c 9d 5s Kh", "3h 5d 9c Js Kh"}},
        {"joker poker", test::Variant("JOKER POKER"), {"X Kd 7c 7s 2h", "Ts Js Qs Ks As"}},
        {"a table of the player's own", OwnTable(), {"Qh Qc Kh 5s 8d", "9h 9c 9d 5s 5h"}},
    };
    for (Table& t : tables) {
        SCOPED_TRACE(t.name);
        const Paytable& paytable = *t.paytable;
        // Built from a copy of the paytable itself, not from the catalogue.
        CoachTables built(paytable);
        ASSERT_NE(built.AdvisorFor(5), nullptr) << built.Error();
        ASSERT_TRUE(built.Ready());
        ExactHandValues exact;
        for (const char* text : t.deals) {
            const std::array<Card, 5> deal = test::Hand(paytable, text);
            const CoachHoldValues coachValues = CoachHoldValues::Of(*built.AdvisorFor(5), deal);
            CoachHandValues fromCoach([&](const std::array<Card, 5>&, int) {
                return CoachHandValues::Sources{&coachValues, nullptr};
            });
            CoachHandValues fromTables([&](const std::array<Card, 5>&, int) {
                return CoachHandValues::Sources{nullptr, &built};
            });
            CoachHandValues direct({});
            for (int mask = 0; mask < 32; ++mask) {
                const std::string what = std::string(text) + " held " + std::to_string(mask);
                const std::optional<HandValues> want = exact.ValuesOf(paytable, 5, deal, mask);
                ASSERT_TRUE(want.has_value()) << what;
                ExpectSame(fromCoach.ValuesOf(paytable, 5, deal, mask), want, what + " (coach)");
                ExpectSame(fromTables.ValuesOf(paytable, 5, deal, mask), want, what + " (tables)");
                ExpectSame(direct.ValuesOf(paytable, 5, deal, mask), want, what + " (direct)");
            }
        }
    }
}

TEST(CoachHandValues, TablesOfAnotherPaytableArePassedOverAndCardsOffTheDeckHaveNoValues) {
    const std::unique_ptr<Paytable> jacks = test::Variant("JACKS OR BETTER");
    const std::unique_ptr<Paytable> own = OwnTable();
    CoachTables deuces(*test::Variant("DEUCES WILD"));
    CoachTables ownTables(*own);
    ASSERT_NE(deuces.AdvisorFor(1), nullptr);
    ASSERT_NE(ownTables.AdvisorFor(1), nullptr);
    ExactHandValues exact;
    const std::array<Card, 5> deal = test::Hand(*jacks, "Qh Qc Kh 5s 8d");
    // Both differ from jacks or better in the values of this deal: a wild table, and the same
    // rows but one pay.
    for (CoachTables* other : {&deuces, &ownTables}) {
        SCOPED_TRACE(other->VariantName());
        CoachHandValues values([&](const std::array<Card, 5>&, int) {
            return CoachHandValues::Sources{nullptr, other};
        });
        for (int mask : {0b00011, 0b00111, 0})
            ExpectSame(values.ValuesOf(*jacks, 1, deal, mask),
                       exact.ValuesOf(*jacks, 1, deal, mask), std::to_string(mask));
    }

    // A joker on a plain deck's table, the same card twice, a bet or hold out of range.
    CoachTables jacksTables(*jacks);
    CoachHandValues values([&](const std::array<Card, 5>&, int) {
        return CoachHandValues::Sources{nullptr, &jacksTables};
    });
    CoachHandValues direct({});
    std::array<Card, 5> twice = deal;
    twice[1] = twice[0];
    const std::array<Card, 5> joker = test::Hand(*test::Variant("JOKER POKER"), "X Kd 7c 7s 2h");
    for (CoachHandValues* source : {&values, &direct}) {
        EXPECT_FALSE(source->ValuesOf(*jacks, 1, twice, 3).has_value());
        EXPECT_FALSE(source->ValuesOf(*jacks, 1, joker, 3).has_value());
        EXPECT_FALSE(source->ValuesOf(*jacks, 6, deal, 3).has_value());
        EXPECT_FALSE(source->ValuesOf(*jacks, 1, deal, 32).has_value());
    }
}

}  // namespace
}  // namespace vp
