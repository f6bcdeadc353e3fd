#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "analysis/BruteForce.h"
#include "analysis/HoldAdvisor.h"
#include "analysis/OutcomeTables.h"
#include "analysis/PaytableFile.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

__extension__ typedef __int128 Int128;

bool ReadsPositions(const Paytable& p) {
    for (const PaytableRow& r : p.rows) {
        if (IsPositionDependent(*r.cc)) return true;
    }
    return false;
}

// Every hold of the deal that draws at most maxDrawn cards, the advisor's exact value against
// plain enumeration, compared as fractions.
void ExpectMatchesEnumeration(const HoldAdvisor& advisor, const Paytable& paytable,
                              const std::array<Card, 5>& dealt, int maxDrawn = 5, int threads = 1) {
    const bool ordered = ReadsPositions(paytable);
    std::array<int, 5> indices{};
    ASSERT_TRUE(advisor.IndicesOfCards(dealt, indices));
    const auto scaled = advisor.ScaledHoldValues(indices);
    for (int m = 0; m < 32; ++m) {
        if (5 - std::popcount(static_cast<unsigned>(m)) > maxDrawn) continue;
        const auto brute =
            test::BruteForceHold(paytable, advisor.Bet(), dealt, m, ordered, threads);
        EXPECT_EQ(static_cast<Int128>(scaled[static_cast<std::size_t>(m)]) * brute.draws,
                  static_cast<Int128>(brute.payTotal) * advisor.Denominator())
            << paytable.modeName << " " << HandToText(dealt) << " hold " << m << ": "
            << static_cast<double>(scaled[static_cast<std::size_t>(m)]) / advisor.Denominator()
            << " vs " << static_cast<double>(brute.payTotal) / brute.draws;
    }
}

std::array<Card, 5> RandomDeal(const Paytable& p, std::mt19937_64& rng) {
    std::vector<Card> cards = p.deck->cards;
    std::shuffle(cards.begin(), cards.end(), rng);
    return {cards[0], cards[1], cards[2], cards[3], cards[4]};
}

TEST(HoldAdvisor, FourToARoyalByHand) {
    const auto& v = test::SharedAdvisor("JACKS OR BETTER");
    const Paytable* job = v.paytable.get();
    const HoldAdvisor& advisor = *v.advisor;
    const auto ev = advisor.HoldValues(test::Hand(*job, "Ts Js Qs Ks 9s"));
    // One royal, seven flushes, six straights and nine high pairs among the 47 draws.
    EXPECT_DOUBLE_EQ(ev[0b01111], (4000.0 + 7 * 30 + 6 * 20 + 9 * 5) / 47);
    EXPECT_DOUBLE_EQ(ev[0b11111], 250.0);  // the flush
    EXPECT_EQ(advisor.BestHold(test::Hand(*job, "Ts Js Qs Ks 9s")), 0b11111);
    EXPECT_EQ(advisor.BestHold(test::Hand(*job, "Ts Js Qs Ks 9h")), 0b01111);
}

// Hand-picked deals: wild cards held and drawn, the joker, kicker rows, two kinds of royal.
constexpr std::pair<const char*, const char*> kChosenDeals[] = {
    {"JACKS OR BETTER", "3c Jd 7h Js 5c"},       {"DEUCES WILD", "2c 2d 7h 8h Kd"},
    {"DEUCES AND JOKER POKER", "X 2s Ts Js 4d"}, {"JOKER POKER (ACES OR BETTER)", "X Ac 4c 9h Td"},
    {"DOUBLE DOUBLE BONUS", "Ac Ad 4h 2s 9c"},   {"2 WAYS ROYAL", "2h 3h 5h Ts Js"},
};

// Their holds that draw up to three cards, every draw enumerated (all 32 in the slow test).
TEST(HoldAdvisor, HoldsOfChosenDealsMatchEnumeration) {
    const auto& deals = kChosenDeals;
    for (const auto& [name, cards] : deals) {
        const auto& v = test::SharedAdvisor(name);
        ExpectMatchesEnumeration(*v.advisor, *v.paytable, test::Hand(*v.paytable, cards), 3);
    }
}

// Dealt order matters for the sequential royal: held cards keep their places, drawn cards fill
// the empty places left to right. Draws of up to three cards are enumerated in every order.
TEST(HoldAdvisor, SequentialRoyalWeighsThePositions) {
    const std::pair<const char*, const char*> deals[] = {
        {"JOKER POKER", "Ts Js Qs Ks 4d"},      // in place: the ace must come last
        {"JOKER POKER", "Js Ts Qs Ks 4d"},      // out of place: no sequential draw
        {"JOKER POKER", "Ts 4d Qs Ks As"},      // a gap in place
        {"ACES AND EIGHTS", "Th Jh Qh Kh Ah"},  // dealt in sequence
        {"ACES AND EIGHTS", "Ah Kh Qh Jh Th"},  // the same royal backwards
        {"DOUBLE JOKER POKER", "X Jd Qd 5c Ad"}, {"ACES AND EIGHTS", "Tc Jc 8d Kc Ac"},
    };
    for (const auto& [name, cards] : deals) {
        const auto& v = test::SharedAdvisor(name);
        ExpectMatchesEnumeration(*v.advisor, *v.paytable, test::Hand(*v.paytable, cards), 2);
    }
    const auto& jpv = test::SharedAdvisor("JOKER POKER");
    const Paytable* jp = jpv.paytable.get();
    const HoldAdvisor& advisor = *jpv.advisor;
    const auto inPlace = advisor.HoldValues(test::Hand(*jp, "Ts Js Qs Ks 4d"));
    const auto outOfPlace = advisor.HoldValues(test::Hand(*jp, "Js Ts Qs Ks 4d"));
    // The ace is one of 48 cards: 20000 in place against 4000 out of place.
    EXPECT_DOUBLE_EQ(inPlace[0b01111] - outOfPlace[0b01111], (20000.0 - 4000.0) / 48);
}

TEST(HoldAdvisor, BetsAndCodesGiveTheSameValues) {
    const auto dw = test::Variant("DEUCES WILD");
    const auto tables = std::make_shared<const OutcomeTables>(*dw, 1);
    const auto hand = test::Hand(*dw, "2c 5d 6d 7d Kh");
    const HoldAdvisor one(tables, *dw, 1);
    const HoldAdvisor five(tables, *dw, 5);
    const auto ev1 = one.HoldValues(hand);
    const auto ev5 = five.HoldValues(hand);
    const auto evCodes = five.HoldValues(test::Codes(hand));
    for (int m = 0; m < 32; ++m) {
        EXPECT_DOUBLE_EQ(ev5[m], evCodes[m]);
        // Only the natural royal pays more than five times its one-credit pay, and only the
        // holds of the King alone or of nothing can still make one.
        if ((m & 0b01111) != 0) {
            EXPECT_NEAR(ev5[m], 5 * ev1[m], 1e-9) << m;
        } else {
            EXPECT_GT(ev5[m], 5 * ev1[m]) << m;
        }
    }
}

TEST(HoldAdvisor, RefusesCardsOutsideTheDeck) {
    const auto& v = test::SharedAdvisor("JACKS OR BETTER");
    const Paytable* job = v.paytable.get();
    const HoldAdvisor& advisor = *v.advisor;
    std::array<Card, 5> hand = test::Hand(*job, "3c Jd 7h Js 5c");
    hand[2] = Card(Suit::Club, Value::Joker);
    EXPECT_THROW(advisor.HoldValues(hand), std::invalid_argument);
    hand[2] = hand[1];
    EXPECT_THROW(advisor.HoldValues(hand), std::invalid_argument);
    EXPECT_THROW(advisor.HoldValues(std::array<int, 5>{1, 2, 3, 4, 999}), std::invalid_argument);
    EXPECT_THROW(advisor.HoldValues(std::array<int, 5>{1, 2, 3, 4, 52}), std::invalid_argument);
}

// A few hundred random deals of several variants, wild ones among them, all 32 holds each.
TEST(HoldAdvisorSlow, RandomDealsMatchEnumeration) {
    const char* variants[] = {"JACKS OR BETTER",
                              "DEUCES WILD",
                              "BONUS DEUCES WILD",
                              "DEUCES AND JOKER POKER",
                              "JOKER POKER (ACES OR BETTER)",
                              "DOUBLE DOUBLE ACES AND FACES",
                              "2 WAYS ROYAL",
                              "TENS OR BETTER"};
    for (const auto& [name, cards] : kChosenDeals) {
        const auto& v = test::SharedAdvisor(name);
        ExpectMatchesEnumeration(*v.advisor, *v.paytable, test::Hand(*v.paytable, cards), 5, 4);
    }
    std::mt19937_64 rng(20261223);
    for (const char* name : variants) {
        const auto& v = test::SharedAdvisor(name);
        for (int i = 0; i < 25; ++i) {
            ExpectMatchesEnumeration(*v.advisor, *v.paytable, RandomDeal(*v.paytable, rng), 5, 4);
        }
    }
}

// The position-dependent variants, draws of up to four cards in every order on random deals and
// on deals rich in royal cards, and one deal with all five drawn.
TEST(HoldAdvisorSlow, SequentialRoyalDealsMatchEnumerationInEveryOrder) {
    std::mt19937_64 rng(7);
    for (const char* name : {"JOKER POKER", "ACES AND EIGHTS", "DOUBLE JOKER POKER"}) {
        const auto& v = test::SharedAdvisor(name);
        const Paytable& p = *v.paytable;
        for (int i = 0; i < 4; ++i)
            ExpectMatchesEnumeration(*v.advisor, p, RandomDeal(p, rng), 3, 4);
        ExpectMatchesEnumeration(*v.advisor, p, test::Hand(p, "Ts 3h Qs Ks 9c"), 4, 4);
    }
    const auto& jp = test::SharedAdvisor("JOKER POKER");
    ExpectMatchesEnumeration(*jp.advisor, *jp.paytable, test::Hand(*jp.paytable, "Td 3h 8c 4s 9c"),
                             5, 4);
}

}  // namespace
}  // namespace vp
