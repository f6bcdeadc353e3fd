/*
 * Checks the outcome tables in two independent ways. The quick construction, which judges one hand
 * per suit class, is compared slot by slot with one that judges every hand. The counts kept for
 * partial hands are compared with the number of ways to complete them. Hands are addressed by
 * rank, from 0 to Choose(n, 5) - 1.
 */
#include <gtest/gtest.h>

#include "analysis/Combinatorics.h"
#include "analysis/OutcomeTables.h"
#include "support/HandHelpers.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

// The tables built from one judgement per suit class are the tables built from every hand.
void ExpectSameAsEveryHand(const Paytable& p) {
    const OutcomeTables bySuit(p, 2);
    const OutcomeTables direct(p, 2, OutcomeTables::Classification::EveryHand);
    const int n = bySuit.Deck().size;
    int differences = 0;
    // Stops after five differences, so a broken table does not print millions of failures: a
    // 53-card deck has 2,869,685 hands.
    for (std::int64_t r = 0; r < Choose(n, 5) && differences < 5; ++r) {
        if (bySuit.FinalSlot(r) != direct.FinalSlot(r)) {
            ++differences;
            ADD_FAILURE() << p.modeName << ": hand " << r << " slot " << bySuit.FinalSlot(r)
                          << " against " << direct.FinalSlot(r);
        }
    }
    // The sizes must agree first, because the loop below indexes both lists.
    ASSERT_EQ(bySuit.Ordered().size(), direct.Ordered().size()) << p.modeName;
    for (std::size_t i = 0; i < direct.Ordered().size(); ++i) {
        EXPECT_EQ(bySuit.Ordered()[i].cards, direct.Ordered()[i].cards);
        EXPECT_EQ(bySuit.Ordered()[i].orderedSlot, direct.Ordered()[i].orderedSlot);
        EXPECT_EQ(bySuit.Ordered()[i].otherSlot, direct.Ordered()[i].otherSlot);
    }
}

TEST(OutcomeTables, SuitClassesGiveEveryHandItsOwnAnswer) {
    const auto jp = test::Variant("JOKER POKER");
    ExpectSameAsEveryHand(*jp);
    // The natural royals, in sequence when dealt Ten to Ace.
    const OutcomeTables t(*jp, 2);
    // One entry per suit. Each keeps two slots: one for the cards dealt in sequence, one for any
    // other order.
    ASSERT_EQ(t.Ordered().size(), 4u);
    EXPECT_EQ(t.Ordered()[0].cards, (std::array<int, 5>{8, 9, 10, 11, 12}));
    EXPECT_EQ(t.RowClassNames()[static_cast<std::size_t>(t.Ordered()[0].orderedSlot)],
              "CCSequentialRoyalFlush");
    EXPECT_EQ(t.RowClassNames()[static_cast<std::size_t>(t.Ordered()[0].otherSlot)],
              "CCNaturalRoyalFlush");
    ExpectSameAsEveryHand(*test::Variant("DEUCES AND JOKER POKER"));
}

TEST(OutcomeTablesExhaustive, SuitClassesGiveEveryHandItsOwnAnswerInAll39) {
    for (const VariantDefinition& d : VariantCatalogue::All()) {
        ExpectSameAsEveryHand(*VariantCatalogue::Create(d.className));
    }
}

TEST(OutcomeTables, CountsOfEverySubsetAddUpToItsCompletions) {
    const auto p = test::Variant("DEUCES AND JOKER POKER");
    const OutcomeTables t(*p, 2);
    const int n = t.Deck().size;
    ASSERT_EQ(n, 53);
    EXPECT_EQ(t.Rows() + 1, t.Slots());
    for (int k = 0; k <= 4; ++k) {
        // First, middle and last rank of each size. For k = 2 these are 0, 689 and 1377, and each
        // pair must count Choose(51, 3) = 20825 completions.
        for (std::int64_t r : {std::int64_t{0}, Choose(n, k) / 2, Choose(n, k) - 1}) {
            std::int64_t sum = 0;
            for (int s = 0; s < t.Slots(); ++s) sum += t.Count(k, r, s);
            EXPECT_EQ(sum, Choose(n - k, 5 - k)) << k << " " << r;
        }
    }
    // The four wild twos and the joker.
    const int wild[5] = {0, 13, 26, 39, 52};
    // The indices are given in ascending order; each suit's two opens its block of 13, and the
    // joker follows at 52.
    EXPECT_EQ(t.RowClassNames()[static_cast<std::size_t>(t.FinalSlot(ColexRank(wild, 5)))],
              "CC4DeucesWithJoker");
    EXPECT_TRUE(t.Ordered().empty());
}

}  // namespace
}  // namespace vp
