// Decks, the prepared hand, the paytable model and the detector's entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>

#include "cards/CardCombinationCreator.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

// Follows a card from its place in a deck, through the integer code a hand is built from, to the
// paytable row it matches and the credits that row pays. The helper here turns a deck into plain
// numbers, suit plus value, so that its order can be compared in one go. The detector tests set a
// paytable first and then evaluate, because the detector works through a pointer to a paytable
// owned by the test and keeps the last hand it prepared. Switching paytables on one detector is
// therefore tested as carefully as the payouts themselves.
std::vector<int> Indexes(const Deck& d) {
    std::vector<int> out;
    for (const Card& c : d.cards)
        out.push_back(static_cast<int>(c.suit) + static_cast<int>(c.value));
    return out;
}

TEST(Decks, OrdersAndWildCards) {
    StandardDeck standard;
    ASSERT_EQ(standard.cards.size(), 52u);
    std::vector<int> expected;
    // Suits step by 13 and the deck runs from the highest block down. The codes further below show
    // the scheme: Club Ten is 39 + 8 = 47, Heart Four is 13 + 2 = 15, and Spade Three is 0 + 1 =
    // 1.
    for (int block : {39, 26, 13, 0}) {
        for (int v = 0; v < 13; ++v) expected.push_back(block + v);
    }
    EXPECT_EQ(Indexes(standard), expected);

    JokerDeck joker;
    ASSERT_EQ(joker.cards.size(), 53u);
    EXPECT_EQ(joker.cards[0].value, Value::Joker);
    EXPECT_EQ(joker.cards[0].suit, Suit::Club);
    // The joker sits in front, so each plain card moves up by one place and otherwise keeps the
    // standard order.
    for (int i = 0; i < 52; ++i) EXPECT_TRUE(SameCard(joker.cards[i + 1], standard.cards[i]));

    DeucesWildDeck deuces;
    ASSERT_EQ(deuces.cards.size(), 52u);
    for (int i = 0; i < 52; ++i) {
        EXPECT_NE(deuces.cards[i].value, Value::Two);
        // Value 0 of each suit block is the two, so the wild cards sit at zero-based indexes 0,
        // 13, 26 and 39; the note below counts from one.
        EXPECT_EQ(deuces.cards[i].value == Value::WildTwo, i % 13 == 0)
            << i;  // positions 1, 14, 27, 40
    }

    DeucesAndJokerDeck both;
    EXPECT_EQ(both.cards.size(), 53u);
    EXPECT_EQ(both.NumberOfWildCards(), 5);
    for (const Deck* d : std::initializer_list<const Deck*>{&standard, &joker, &deuces, &both}) {
        EXPECT_TRUE(std::none_of(d->cards.begin(), d->cards.end(),
                                 [](const Card& c) { return c.value == Value::Nothing; }));
    }
}

TEST(PreparedHand, WorkedExampleKeepsNaturalValuesInCodeOrder) {
    // Spade King, Heart Four, Club Ten, a wild two, Spade Three.
    PreparedHand h;
    h.Prepare({11, 15, 47, kWildCode, 1});
    EXPECT_EQ(h.currNumberOfWildCards, 1);
    EXPECT_EQ(h.handRaw, (std::array<int, 5>{11, 15, 47, 999, 1}));
    // Sorting is by full code, suit included, and the wild code 999 is larger than any card code,
    // so wild cards gather at the end. That lets the views without deuces simply leave off the
    // tail.
    EXPECT_EQ(h.orderedHand, (std::array<int, 5>{1, 11, 15, 47, 999}));
    EXPECT_EQ(std::vector<int>(h.OrderedHandNoDeuces().begin(), h.OrderedHandNoDeuces().end()),
              (std::vector<int>{1, 11, 15, 47}));
    // Each code modulo 13, still in code order: 1, 11, 15, 47 become 1, 11, 2, 8. This view is not
    // sorted by value, so a rule that needs ascending values cannot rely on it.
    EXPECT_EQ(std::vector<int>(h.ModHandNoDeuces().begin(), h.ModHandNoDeuces().end()),
              (std::vector<int>{1, 11, 2, 8}));
    // Here the values are sorted. The wild card keeps 999 instead of being reduced, since 999
    // modulo 13 is 11 and would pass for a king.
    EXPECT_EQ(h.modHand, (std::array<int, 5>{1, 2, 8, 11, 999}));
}

TEST(PreparedHand, SortFiveSortsEveryInput) {
    // Zero-one principle: a network that sorts all 32 binary inputs sorts everything.
    for (int bits = 0; bits < 32; ++bits) {
        std::array<int, 5> a{};
        // Bit i becomes element i, so bits = 5 gives 1, 0, 1, 0, 0, which must come out as 0, 0,
        // 0, 1, 1. The proof holds only while SortFive is a fixed series of compare-and-swap
        // steps.
        for (int i = 0; i < 5; ++i) a[i] = (bits >> i) & 1;
        SortFive(a);
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end())) << bits;
    }
}

TEST(Paytable, InitFillsOnlyZeroColumns) {
    Paytable p;
    // The zero columns become multiples of the first, 500, 750 and 1000, while the 4000 given for
    // five coins must survive instead of turning into 5 * 250 = 1250.
    p.rows.emplace_back(CardCombinationCreator<CCRoyalFlush>::Create(), 250, 0, 0, 0, 4000);
    p.rows.emplace_back(CardCombinationCreator<CC4OfAKind>::Create(), 50, 0, 0, 0, 0);
    p.Init();
    p.Init();  // running it again changes nothing
    const auto cols = [](const PaytableRow& r) {
        return std::array<int, 5>{r.payColumn1, r.payColumn2, r.payColumn3, r.payColumn4,
                                  r.payColumn5};
    };
    EXPECT_EQ(cols(p.rows[0]), (std::array<int, 5>{250, 500, 750, 1000, 4000}));
    EXPECT_EQ(cols(p.rows[1]), (std::array<int, 5>{50, 100, 150, 200, 250}));
}

TEST(Paytable, LookupByClassAndHighestPay) {
    const auto job = test::Variant("JACKS OR BETTER");
    CC4OfAKind elsewhere;  // an object made outside the paytable
    // The row is found by the combination's class, not by object identity, and pays 25 * 5 = 125.
    EXPECT_EQ(job->GetCreditAmountForCombination(elsewhere, 5), 125);
    // The paytable lookup gives 0 for a bet without a column, whereas the detector's
    // GetCoinValueForHand falls back to column 5.
    EXPECT_EQ(job->GetCreditAmountForCombination(elsewhere, 7), 0);
    EXPECT_EQ(job->GetCreditAmountForCombination(CCTensOrBetter{}, 1), 0);
    EXPECT_EQ(job->GetCreditAmountForCombination(HandDetector::CardCombinationNone(), 1), 0);
    for (int bet = 1; bet <= 5; ++bet) {
        EXPECT_TRUE(job->IsHighestCreditAmountForBet(CCRoyalFlush{}, bet)) << bet;
        EXPECT_FALSE(job->IsHighestCreditAmountForBet(CCStraightFlush{}, bet)) << bet;
    }
    // The top payer depends on the variant: four aces must count as highest here, so the answer
    // cannot be tied to the royal flush.
    const auto royalAces = test::Variant("ROYAL ACES BONUS POKER");
    for (int bet = 1; bet <= 5; ++bet)
        EXPECT_TRUE(royalAces->IsHighestCreditAmountForBet(CC4Aces{}, bet));
    const auto deuces = test::Variant("DEUCES WILD");
    EXPECT_FALSE(deuces->IsHighestCreditAmountForBet(CC4Deuces{}, 5));
    EXPECT_EQ(deuces->GetCreditAmountForCombination(CC4Deuces{}, 5), 1000);
    EXPECT_EQ(deuces->GetCreditAmountForCombination(CCWildRoyalFlush{}, 5), 125);
    EXPECT_EQ(deuces->GetCreditAmountForCombination(CC3OfAKind{}, 1), 1);
}

TEST(HandDetector, EntryPointsAgreeAndReadColumns) {
    const auto job = test::Variant("JACKS OR BETTER");
    HandDetector d;
    // The detector does not take ownership, so the paytable has to outlive its use; declaring job
    // before d ensures that.
    d.SetPaytable(job.get());
    const auto jacks = test::Hand(*job, "3c Jd 7h Js 5c");
    EXPECT_EQ(d.GetHandCombinationID(jacks), "CCJacksOrBetter");
    EXPECT_EQ(d.GetCoinValueForHand(test::Codes(jacks), 1), 1);
    EXPECT_EQ(d.GetCoinValueForHand(test::Codes(jacks), 4), 4);
    const auto royal = test::Codes(test::Hand(*job, "Ts Js Qs Ks As"));
    EXPECT_EQ(d.GetCoinValueForHand(royal, 5), 4000);
    EXPECT_EQ(d.GetCoinValueForHand(royal, 7), 4000);  // any bet outside 1..4 reads column 5
    EXPECT_EQ(d.GetCoinValueForHand(royal, 0), 4000);
    EXPECT_EQ(d.GetHandCombinationID(test::Hand(*job, "3c Jd 7h 9s 5c")), "NONE");

    Paytable empty;
    d.SetPaytable(&empty);
    // Comparing addresses shows that no match returns the one shared "none" object, so callers may
    // test for it by identity.
    EXPECT_EQ(&d.GetHandCombination(jacks), &HandDetector::CardCombinationNone());
    EXPECT_EQ(d.GetCoinValueForHand(royal, 5), 0);
    EXPECT_EQ(d.GetHandCombinationID(jacks), "NONE");
}

TEST(HandDetector, APaytableBuiltWhereAnotherWasIsEvaluatedWithItsOwnRows) {
    // Two single-row paytables in the same storage, one after the other: same address, same
    // number of rows, and (with the allocator handing the freed blocks out again) often the
    // same row storage too. The second must not be judged by what was worked out for the first.
    const auto build = [](std::optional<Paytable>& slot, std::unique_ptr<CardCombination> cc,
                          int pay) -> Paytable& {
        // The optional holds its value inside itself, which is what makes both paytables land on
        // the same address.
        Paytable& p = slot.emplace();
        p.rows.emplace_back(std::move(cc), pay, 0, 0, 0, 0);
        p.Init();
        return p;
    };
    const auto flush = test::Codes(test::Hand(*test::Variant("JACKS OR BETTER"), "2h 7h 9h Jh Kh"));
    HandDetector d;
    std::optional<Paytable> slot;
    const Paytable* first = &build(slot, CardCombinationCreator<CCFlush>::Create(), 6);
    // The address is kept as an integer because the pointer's value may no longer be used once the
    // object it points to is destroyed.
    const auto firstAddress = reinterpret_cast<std::uintptr_t>(first);
    d.SetPaytable(first);
    EXPECT_EQ(d.GetCoinValueForHand(flush, 1), 6);
    EXPECT_EQ(d.GetRowIndexForHand(flush), 0);
    // From here until the next SetPaytable the detector still points at a destroyed paytable, so
    // it must not be asked anything in between.
    slot.reset();
    const Paytable* second = &build(slot, CardCombinationCreator<CCStraight>::Create(), 4);
    // Without equal addresses the rest would pass without testing the reuse, so the test stops
    // here if they differ.
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(second), firstAddress);
    d.SetPaytable(second);
    // An answer left over from the first paytable would show up as 6.
    EXPECT_EQ(d.GetCoinValueForHand(flush, 1), 0);  // a flush is no straight
    EXPECT_EQ(d.GetRowIndexForHand(flush), -1);
    const auto straight =
        test::Codes(test::Hand(*test::Variant("JACKS OR BETTER"), "5c 6d 7h 8s 9c"));
    EXPECT_EQ(d.GetCoinValueForHand(straight, 1), 4);
}

TEST(HandDetector, TheRulesReadTheHandItPreparedLast) {
    const auto job = test::Variant("JACKS OR BETTER");
    HandDetector d;
    d.SetPaytable(job.get());
    // Called only for its side effect: it fills the prepared hand that the rule reads on the next
    // line.
    d.GetHandCombination(test::Hand(*job, "Ts Js Qs Ks As"));
    EXPECT_TRUE(CCRoyalFlush{}.isCombination(d.Prepared()));
    EXPECT_EQ(d.currNumberOfWildCards(), 0);
}

TEST(CardText, ParsesAndRefusesClearly) {
    const auto deuces = test::Variant("DEUCES WILD");
    const auto job = test::Variant("JACKS OR BETTER");
    const auto joker = test::Variant("JOKER POKER");
    // The same text gives a different card per deck, so a two is wild only where the deck has wild
    // twos.
    EXPECT_EQ(ParseCard("2h", *deuces->deck).card->value, Value::WildTwo);
    EXPECT_EQ(ParseCard("2h", *job->deck).card->value, Value::Two);
    EXPECT_EQ(ParseCard("X", *joker->deck).card->value, Value::Joker);
    EXPECT_EQ(ParseCard("jD", *job->deck).card->value, Value::Jack);
    EXPECT_FALSE(ParseCard("X", *job->deck).card);
    EXPECT_FALSE(ParseCard("1h", *job->deck).card);
    EXPECT_FALSE(ParseCard("Thh", *job->deck).card);
    std::array<Card, 5> hand{};
    std::string error;
    EXPECT_FALSE(ParseHandLine("3c 3c 4d 5h 6s", *job->deck, hand, error));
    // Only a key word of the message is checked, which leaves the rest of the wording free to
    // change.
    EXPECT_NE(error.find("twice"), std::string::npos);
    EXPECT_FALSE(ParseHandLine("3c 4d 5h 6s", *job->deck, hand, error));
    EXPECT_NE(error.find("five cards"), std::string::npos);
    // Commas separate cards as well as spaces do; the text form always comes back with spaces, in
    // the order entered.
    ASSERT_TRUE(ParseHandLine("X,Td,Jd,Qd,Kd", *joker->deck, hand, error));
    EXPECT_EQ(HandToText(hand), "X Td Jd Qd Kd");
}

}  // namespace
}  // namespace vp
