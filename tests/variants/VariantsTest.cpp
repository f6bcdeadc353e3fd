/*
 * Checks the variant catalogue and the analytics event catalogue against fixed expectations.
 * Variants are found or built by class or mode name, then their rows, decks and pay columns are
 * compared with known values. The two catalogues meet in dealTrackingID, which a variant takes
 * from the HANDS_PLAYED token. That token is shared, changeable state, so the test that
 * reconfigures it has to restore the defaults before it ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "events/AnalyticsEventCatalogue.h"
#include "support/HandHelpers.h"
#include "variants/Variants.h"

namespace vp {
namespace {

TEST(Variants, CatalogueHasThe39WithTheirDecks) {
    ASSERT_EQ(VariantCatalogue::All().size(), 39u);
    // A repeated name collapses in a set, so a size of 39 at the end shows that no two variants
    // share a class name or a mode name.
    std::set<std::string_view> classes, modes;
    int standard = 0, deuces = 0, joker = 0, both = 0;
    for (const VariantDefinition& d : VariantCatalogue::All()) {
        classes.insert(d.className);
        modes.insert(d.modeName);
        const auto p = VariantCatalogue::Create(d.className);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->ClassName(), d.className);
        EXPECT_EQ(p->modeName, d.modeName);
        EXPECT_EQ(p->dealTrackingID, AnalyticsEventCatalogue::HANDS_PLAYED);
        EXPECT_EQ(static_cast<int>(p->rows.size()), d.RowCount());
        for (const PaytableRow& r : p->rows) {
            // ASSERT leaves the test at the first row without a combination, while the EXPECT
            // checks below let the loop go on. Only columns 1 and 5 are required to be positive
            // here, because a column between them may still be 0 until Init runs.
            ASSERT_TRUE(r.cc) << d.className;
            EXPECT_GT(r.payColumn1, 0);
            EXPECT_GT(r.payColumn5, 0);
        }
        switch (p->deck->Kind()) {
            case DeckKind::StandardDeck:
                ++standard;
                break;
            case DeckKind::DeucesWildDeck:
                ++deuces;
                break;
            case DeckKind::JokerDeck:
                ++joker;
                break;
            case DeckKind::DeucesAndJokerDeck:
                ++both;
                break;
        }
    }
    EXPECT_EQ(classes.size(), 39u);
    EXPECT_EQ(modes.size(), 39u);
    // The four counts add up to the catalogue size, 27 + 8 + 3 + 1 = 39, so a variant moved to
    // another deck breaks two of them.
    EXPECT_EQ(standard, 27);
    EXPECT_EQ(deuces, 8);
    EXPECT_EQ(joker, 3);
    EXPECT_EQ(both, 1);
}

TEST(Variants, FoundByModeNameInAnyCaseOrByClass) {
    EXPECT_EQ(VariantCatalogue::Find("deuces wild")->className, "PTDeucesWild");
    EXPECT_EQ(VariantCatalogue::Find("PTDeucesWild")->modeName, "DEUCES WILD");
    EXPECT_EQ(VariantCatalogue::Find("Joker Poker (Aces or Better)")->className,
              "PTJokerPokerAcesOrBetter");
    EXPECT_EQ(VariantCatalogue::Find("NO SUCH GAME"), nullptr);
    EXPECT_EQ(VariantCatalogue::Create("nope"), nullptr);
    // Each variant's constructor alone builds it, a new combination object per row.
    PTJacksOrBetter a, b;
    EXPECT_NE(a.rows[0].cc.get(), b.rows[0].cc.get());
    EXPECT_EQ(a.rows[0].payColumn2, 0);  // declared 0, filled by Init
    a.Init();
    // Twice the first column: 250 * 2 = 500.
    EXPECT_EQ(a.rows[0].payColumn2, 500);
}

// A few rows pinned to their published columns after Init.
TEST(Variants, RowsAfterInit) {
    struct Row {
        const char* variant;
        int index;
        const char* combination;
        std::array<int, 5> pays;
    };
    // In these rows columns 2 to 4 are two, three and four times column 1. Column 5 can break the
    // pattern, as in the first row, where five times 250 would be 1250 but 4000 is expected.
    const Row rows[] = {
        {"JACKS OR BETTER", 0, "CCRoyalFlush", {250, 500, 750, 1000, 4000}},
        {"JACKS OR BETTER", 1, "CCStraightFlush", {50, 100, 150, 200, 250}},
        {"JACKS OR BETTER", 8, "CCJacksOrBetter", {1, 2, 3, 4, 5}},
        {"ACES AND EIGHTS", 0, "CCSequentialRoyalFlush", {250, 500, 750, 1000, 50000}},
        {"ACES AND EIGHTS", 3, "CC4AcesOr8s", {25, 50, 75, 100, 125}},
        {"ACES AND EIGHTS", 4, "CC4Sevens", {50, 100, 150, 200, 250}},
        {"DOUBLE DOUBLE BONUS", 2, "CC4AcesWithAny234", {400, 800, 1200, 1600, 2000}},
        {"DEUCES WILD", 1, "CC4Deuces", {200, 400, 600, 800, 1000}},
        {"DEUCES WILD", 9, "CC3OfAKind", {1, 2, 3, 4, 5}},
        {"DEUCES AND JOKER POKER", 0, "CC4DeucesWithJoker", {500, 1000, 1500, 2000, 10000}},
    };
    for (const Row& r : rows) {
        const auto p = test::Variant(r.variant);
        SCOPED_TRACE(std::string(r.variant) + " row " + std::to_string(r.index));
        // Stops before the unchecked index below can run past the end of the rows.
        ASSERT_LT(r.index, static_cast<int>(p->rows.size()));
        const PaytableRow& row = p->rows[static_cast<std::size_t>(r.index)];
        EXPECT_EQ(row.cc->ClassName(), r.combination);
        {
            // The extra parentheses keep the commas inside the braces from being read as separate
            // macro arguments.
            EXPECT_EQ((std::array<int, 5>{row.payColumn1, row.payColumn2, row.payColumn3,
                                          row.payColumn4, row.payColumn5}),
                      r.pays);
        }
    }
}

TEST(AnalyticsEvents, TokensAreDistinctSixCharactersAndConfigurable) {
    const auto all = AnalyticsEventCatalogue::All();
    ASSERT_EQ(all.size(), 23u);
    std::set<std::string> tokens;
    for (const auto& e : all) {
        EXPECT_TRUE(AnalyticsEventCatalogue::IsValidToken(*e.token)) << e.name;
        tokens.insert(*e.token);
    }
    EXPECT_EQ(tokens.size(), 23u);
    EXPECT_EQ(AnalyticsEventCatalogue::NameOfToken(AnalyticsEventCatalogue::HANDS_PLAYED),
              "HANDS_PLAYED");

    // Three refusals come first: a malformed token, one already in use and an unknown event name.
    // The accepted change follows.
    EXPECT_NE(AnalyticsEventCatalogue::Configure({{"HANDS_PLAYED", "ABC123"}}), "");
    EXPECT_NE(AnalyticsEventCatalogue::Configure({{"HANDS_PLAYED", "vp0001"}}), "");  // clash
    EXPECT_NE(AnalyticsEventCatalogue::Configure({{"NO_SUCH_EVENT", "zz9999"}}), "");
    EXPECT_EQ(AnalyticsEventCatalogue::Configure({{"HANDS_PLAYED", "hnd7x2"}}), "");
    EXPECT_EQ(AnalyticsEventCatalogue::HANDS_PLAYED, "hnd7x2");
    // A variant built after the change carries the new token.
    EXPECT_EQ(VariantCatalogue::Create("DEUCES WILD")->dealTrackingID, "hnd7x2");
    // Without this, later tests in the same process would still see hnd7x2. The EXPECT checks
    // above don't leave the test when they fail, so the reset is still reached.
    AnalyticsEventCatalogue::ResetToDefaults();
    EXPECT_EQ(AnalyticsEventCatalogue::HANDS_PLAYED, "vp0002");
}

}  // namespace
}  // namespace vp
