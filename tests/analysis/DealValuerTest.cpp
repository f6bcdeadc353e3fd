#include <gtest/gtest.h>

#include <random>

#include "analysis/BruteForce.h"
#include "analysis/DealValuer.h"
#include "analysis/HoldAdvisor.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

std::array<int, 5> RandomIndices(const DeckModel& deck, std::mt19937_64& rng) {
    std::vector<int> cards(static_cast<std::size_t>(deck.size));
    std::iota(cards.begin(), cards.end(), 0);
    std::shuffle(cards.begin(), cards.end(), rng);
    return {cards[0], cards[1], cards[2], cards[3], cards[4]};
}

void ExpectSameValues(const DealValuer& direct, const HoldAdvisor& tables,
                      const std::array<int, 5>& deal, const std::string& name) {
    const auto a = direct.ScaledHoldValues(deal);
    const auto b = tables.ScaledHoldValues(deal);
    for (int m = 0; m < 32; ++m) {
        ASSERT_EQ(a[static_cast<std::size_t>(m)], b[static_cast<std::size_t>(m)])
            << name << " deal " << deal[0] << " " << deal[1] << " " << deal[2] << " " << deal[3]
            << " " << deal[4] << " hold " << m;
    }
}

// One variant of each deck family, kicker and two-royal rows, and the three whose sequential
// royal reads the dealt order: random deals and deals rich in wild and royal cards, the direct
// count against the whole-deck tables to the last unit.
TEST(DealValuer, AgreesWithTheTablesOnRandomDeals) {
    const char* variants[] = {"JACKS OR BETTER",        "DOUBLE DOUBLE BONUS",
                              "2 WAYS ROYAL",           "DEUCES WILD",
                              "BONUS DEUCES WILD",      "JOKER POKER (ACES OR BETTER)",
                              "DEUCES AND JOKER POKER", "JOKER POKER",
                              "ACES AND EIGHTS",        "DOUBLE JOKER POKER"};
    std::mt19937_64 rng(41);
    for (const char* name : variants) {
        const auto& v = test::SharedAdvisor(name);
        const DealValuer direct(*v.paytable, v.advisor->Bet());
        ASSERT_EQ(direct.Denominator(), v.advisor->Denominator()) << name;
        const DeckModel& deck = direct.Deck();
        for (int i = 0; i < 60; ++i)
            ExpectSameValues(direct, *v.advisor, RandomIndices(deck, rng), name);
        // Royal cards of one suit in and out of place, with wild cards where the deck has them.
        std::vector<int> rich = {8, 9, 10, 11, 12, 21, 22, 23, 25};
        for (int w = 0; w < deck.wildCount; ++w)
            rich.push_back(deck.wildIndices[static_cast<std::size_t>(w)]);
        for (int i = 0; i < 40; ++i) {
            std::shuffle(rich.begin(), rich.end(), rng);
            ExpectSameValues(direct, *v.advisor, {rich[0], rich[1], rich[2], rich[3], rich[4]},
                             name);
        }
        ExpectSameValues(direct, *v.advisor, {8, 9, 10, 11, 12}, name);  // in sequence
        ExpectSameValues(direct, *v.advisor, {12, 11, 10, 9, 8}, name);
    }
}

TEST(DealValuer, OtherBetsAndBadDeals) {
    const auto dw = test::Variant("DEUCES WILD");
    const HoldAdvisor one(*dw, 1);
    const DealValuer direct(*dw, 1);
    const auto hand = test::Hand(*dw, "2c 5d 6d 7d Kh");
    std::array<int, 5> deal{};
    ASSERT_TRUE(direct.Deck().IndicesOfCards(hand, deal));
    ExpectSameValues(direct, one, deal, "DEUCES WILD at 1");
    EXPECT_EQ(DirectScaledHoldValues(*dw, 1, deal), direct.ScaledHoldValues(deal));
    EXPECT_THROW(direct.ScaledHoldValues({1, 2, 3, 4, 4}), std::invalid_argument);
    EXPECT_THROW(direct.ScaledHoldValues({1, 2, 3, 4, 52}), std::invalid_argument);
    EXPECT_THROW(DealValuer(*dw, 6), std::invalid_argument);
}

}  // namespace
}  // namespace vp
