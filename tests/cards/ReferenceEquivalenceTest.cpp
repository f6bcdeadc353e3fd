// The production detector against the plain reference in tests/support: every five-card hand of
// every deck (slow), a random sample of them (default run), the royals in every dealt order,
// and the classic hand counts of "JACKS OR BETTER".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cards/CardCombinationCreator.h"
#include "support/HandHelpers.h"
#include "support/LiteralEvaluator.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

std::vector<int> DeckCodes(DeckKind kind) {
    const auto deck = MakeDeck(kind);
    std::vector<int> codes;
    for (const Card& c : deck->cards) codes.push_back(c.Code());
    return codes;
}

// The 120 orders of five positions, so that a hand can be dealt in an order of its own.
std::vector<std::array<int, 5>> AllOrders() {
    std::vector<std::array<int, 5>> orders;
    std::array<int, 5> p{0, 1, 2, 3, 4};
    do {
        orders.push_back(p);
    } while (std::next_permutation(p.begin(), p.end()));
    return orders;
}

// Calls f(codes) for every five-card hand of the deck, each in one of the 120 dealt orders
// (turning with the hand's number, so that every order occurs).
template <typename F>
void ForEveryHand(const std::vector<int>& deck, F&& f) {
    static const auto orders = AllOrders();
    const int n = static_cast<int>(deck.size());
    std::size_t index = 0;
    std::array<int, 5> sorted{};
    std::array<int, 5> codes{};
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int c = b + 1; c < n; ++c) {
                for (int d = c + 1; d < n; ++d) {
                    for (int e = d + 1; e < n; ++e) {
                        sorted = {deck[a], deck[b], deck[c], deck[d], deck[e]};
                        const auto& order = orders[index++ % orders.size()];
                        for (int i = 0; i < 5; ++i) codes[i] = sorted[order[i]];
                        f(codes);
                    }
                }
            }
        }
    }
}

std::string CodesText(const std::array<int, 5>& codes) {
    std::string s = std::to_string(codes[0]);
    for (int i = 1; i < 5; ++i) {
        s += ' ';
        s += std::to_string(codes[i]);
    }
    return s;
}

// Production and reference side by side for every variant dealt from one deck: the prepared
// arrays, every rule on its own (also where a higher row would hide a difference), and the
// first matching row of each variant.
class Comparison {
  public:
    explicit Comparison(DeckKind kind) {
        for (std::string_view name : AllCombinationClassNames()) {
            const test::LiteralRule rule = test::LiteralRuleFor(name);
            auto cc = CreateCombinationByClassName(name);
            if (rule == nullptr || cc == nullptr) {
                missingRules.emplace_back(name);
                continue;
            }
            // The three rules without an implementation warn on every call; both sides answer
            // false for them, which the edge-case tests check once.
            if (name == "CCFourDeucesWithAce" || name == "CCRoyalFlushWithDeuce" ||
                name == "CCWildRoyalWith2s") {
                continue;
            }
            rules.push_back({std::string(name), std::move(cc), rule});
        }
        for (const VariantDefinition& d : VariantCatalogue::All()) {
            if (d.deck != kind) continue;
            Variant v;
            v.paytable = VariantCatalogue::Create(d.className);
            v.detector.SetPaytable(v.paytable.get());
            v.name = std::string(d.modeName);
            for (const PaytableRow& row : v.paytable->rows) {
                const auto it = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) {
                    return r.name == row.cc->ClassName();
                });
                if (it == rules.end()) missingRules.emplace_back(row.cc->ClassName());
                v.rowRules.push_back(static_cast<int>(it - rules.begin()));
            }
            v.reference = std::make_unique<test::LiteralEvaluator>(*v.paytable);
            variants.push_back(std::move(v));
        }
        truth.resize(rules.size());
    }

    // The reference answers every rule once per hand; a variant's row is then its first row
    // whose rule holds, which is exactly what the reference's own row walk does.
    void Check(const std::array<int, 5>& codes) {
        ++hands;
        PreparedHand p;
        p.Prepare(codes);
        const test::LiteralHand lh = test::LiteralPrepare(codes);
        if (!SameArrays(p, lh)) Fail("prepared arrays differ", codes);
        for (std::size_t r = 0; r < rules.size(); ++r) {
            truth[r] = rules[r].reference(lh);
            if (rules[r].production->isCombination(p) != truth[r]) Fail(rules[r].name, codes);
        }
        for (Variant& v : variants) {
            const int prod = v.detector.GetRowIndexForHand(codes);
            int ref = -1;
            for (std::size_t i = 0; i < v.rowRules.size() && ref < 0; ++i) {
                if (truth[v.rowRules[i]]) ref = static_cast<int>(i);
            }
            if (prod != ref) {
                Fail(v.name + ": production " + RowName(v, prod) + ", reference " +
                         RowName(v, ref),
                     codes);
            }
            if (walkReference) {
                // The reference's own preparation and row walk, and the pays of both sides.
                const auto r = v.reference->Evaluate(codes, 5);
                if (r.combination != RowName(v, ref) ||
                    r.pay != v.detector.GetCoinValueForHand(codes, 5)) {
                    Fail(v.name + ": reference walk gives " + r.combination, codes);
                }
            }
        }
    }

    bool walkReference = false;  // also run each variant's reference walk (slower)

    std::size_t hands = 0;
    std::size_t failures = 0;
    std::vector<std::string> samples;  // the first few differences
    std::vector<std::string> missingRules;
    std::size_t VariantCount() const { return variants.size(); }

  private:
    struct Rule {
        std::string name;
        std::unique_ptr<CardCombination> production;
        test::LiteralRule reference;
    };
    struct Variant {
        std::unique_ptr<Paytable> paytable;
        HandDetector detector;
        std::string name;
        std::vector<int> rowRules;  // index into rules, per row
        std::unique_ptr<test::LiteralEvaluator> reference;
    };

    static bool Same(std::span<const int> a, std::span<const int> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    static bool SameArrays(const PreparedHand& p, const test::LiteralHand& lh) {
        return p.currNumberOfWildCards == lh.currNumberOfWildCards && Same(p.handRaw, lh.handRaw) &&
               Same(p.orderedHand, lh.orderedHand) &&
               Same(p.OrderedHandNoDeuces(), lh.orderedHandNoDeuces) &&
               Same(p.modHand, lh.modHand) && Same(p.ModHandNoDeuces(), lh.modHandNoDeuces);
    }
    static std::string RowName(const Variant& v, int row) {
        return row < 0 ? "NONE" : std::string(v.paytable->rows[row].cc->ClassName());
    }
    void Fail(const std::string& what, const std::array<int, 5>& codes) {
        if (failures++ < 20) samples.push_back(what + " for codes " + CodesText(codes));
    }

    std::vector<Rule> rules;
    std::vector<Variant> variants;
    std::vector<char> truth;
};

void ExpectNoDifferences(const Comparison& cmp) {
    EXPECT_TRUE(cmp.missingRules.empty()) << "no reference rule for " << cmp.missingRules.front();
    EXPECT_EQ(cmp.failures, 0u) << [&] {
        std::string s;
        for (const auto& line : cmp.samples) s += line + "\n";
        return s;
    }();
}

class EvaluatorExhaustive : public ::testing::TestWithParam<DeckKind> {};

TEST_P(EvaluatorExhaustive, EveryHandAgreesWithReferenceInEveryVariant) {
    const auto deck = DeckCodes(GetParam());
    Comparison cmp(GetParam());
    ASSERT_GT(cmp.VariantCount(), 0u);
    ForEveryHand(deck, [&](const std::array<int, 5>& codes) { cmp.Check(codes); });
    EXPECT_EQ(cmp.hands, deck.size() == 52 ? 2598960u : 2869685u);
    ExpectNoDifferences(cmp);
}

INSTANTIATE_TEST_SUITE_P(Decks, EvaluatorExhaustive,
                         ::testing::Values(DeckKind::StandardDeck, DeckKind::DeucesWildDeck,
                                           DeckKind::JokerDeck, DeckKind::DeucesAndJokerDeck),
                         [](const auto& info) { return std::string(DeckClassName(info.param)); });

// The default run's share of the same check: random hands of every deck in random order.
TEST(EvaluatorReference, RandomHandsAgreeInEveryVariant) {
    std::mt19937 rng(20240601);
    for (DeckKind kind : {DeckKind::StandardDeck, DeckKind::DeucesWildDeck, DeckKind::JokerDeck,
                          DeckKind::DeucesAndJokerDeck}) {
        SCOPED_TRACE(std::string(DeckClassName(kind)));
        auto deck = DeckCodes(kind);
        Comparison cmp(kind);
        cmp.walkReference = true;
        for (int i = 0; i < 20000; ++i) {
            // A partial shuffle deals five distinct cards in random order.
            for (int k = 0; k < 5; ++k) {
                std::uniform_int_distribution<int> pick(k, static_cast<int>(deck.size()) - 1);
                std::swap(deck[k], deck[pick(rng)]);
            }
            cmp.Check({deck[0], deck[1], deck[2], deck[3], deck[4]});
        }
        ExpectNoDifferences(cmp);
    }
}

// Only the dealt order tells a sequential royal from the others, so every royal goes through
// all 120 orders in every variant.
TEST(EvaluatorReference, RoyalsInEveryDealtOrder) {
    for (DeckKind kind : {DeckKind::StandardDeck, DeckKind::DeucesWildDeck, DeckKind::JokerDeck,
                          DeckKind::DeucesAndJokerDeck}) {
        Comparison cmp(kind);
        cmp.walkReference = true;
        for (int block : {0, 13, 26, 39}) {
            for (const auto& order : AllOrders()) {
                std::array<int, 5> codes{};
                for (int i = 0; i < 5; ++i) codes[i] = block + 8 + order[i];
                cmp.Check(codes);
                // The same with the ace's place taken by a wild card.
                for (int& c : codes) c = c == block + 12 ? kWildCode : c;
                cmp.Check(codes);
            }
        }
        ExpectNoDifferences(cmp);
    }
}

// The classic counts over all 2,598,960 hands of a plain deck.
TEST(JacksOrBetterCounts, EveryHandOfThePlainDeck) {
    const auto p = test::Variant("JACKS OR BETTER");
    HandDetector detector;
    detector.SetPaytable(p.get());
    std::vector<std::size_t> perRow(p->rows.size() + 1, 0);  // the last slot counts no match
    ForEveryHand(DeckCodes(DeckKind::StandardDeck), [&](const std::array<int, 5>& codes) {
        const int row = detector.GetRowIndexForHand(codes);
        ++perRow[row < 0 ? p->rows.size() : static_cast<std::size_t>(row)];
    });
    std::map<std::string, std::size_t> counts;
    for (std::size_t i = 0; i < p->rows.size(); ++i)
        counts[std::string(p->rows[i].cc->ClassName())] = perRow[i];
    counts["NONE"] = perRow.back();
    const std::map<std::string, std::size_t> expected = {
        {"CCRoyalFlush", 4},   {"CCStraightFlush", 36}, {"CC4OfAKind", 624},
        {"CCFullHouse", 3744}, {"CCFlush", 5108},       {"CCStraight", 10200},
        {"CC3OfAKind", 54912}, {"CCTwoPair", 123552},   {"CCJacksOrBetter", 337920},
        {"NONE", 2062860},
    };
    EXPECT_EQ(counts, expected);
}

}  // namespace
}  // namespace vp
