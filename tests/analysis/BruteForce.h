#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/HoldAdvisor.h"
#include "support/HandHelpers.h"

#include "cards/Card.h"
#include "cards/HandDetector.h"
#include "cards/Paytable.h"

namespace vp::test {

// The value of one hold by plain enumeration: every draw from the cards left in the variant's
// deck, each final hand judged by HandDetector. When `ordered`, every order of the drawn cards
// is a draw of its own and the drawn cards fill the empty positions left to right; else each
// set of drawn cards is one draw, laid out in deck order.
struct BruteHoldValue {
    std::int64_t payTotal = 0;  // credits summed over the draws
    std::int64_t draws = 0;
};

inline BruteHoldValue BruteForceHold(const Paytable& paytable, int bet,
                                     const std::array<Card, 5>& dealt, int hold, bool ordered) {
    std::vector<int> rest;  // codes of the cards left in the deck
    for (const Card& c : paytable.deck->cards) {
        bool inDeal = false;
        for (const Card& d : dealt) inDeal = inDeal || SameCard(c, d);
        if (!inDeal) rest.push_back(c.Code());
    }
    std::array<int, 5> hand{};
    std::array<int, 5> empty{};
    int j = 0;
    for (int p = 0; p < 5; ++p) {
        hand[static_cast<std::size_t>(p)] = dealt[static_cast<std::size_t>(p)].Code();
        if ((hold & (1 << p)) == 0) empty[static_cast<std::size_t>(j++)] = p;
    }
    HandDetector detector;
    detector.SetPaytable(&paytable);
    BruteHoldValue v;
    const int n = static_cast<int>(rest.size());
    std::array<bool, 64> used{};
    // Depth-first over the draws: position `depth` of the empty ones gets card i.
    auto draw = [&](auto&& self, int depth, int from) -> void {
        if (depth == j) {
            v.payTotal += detector.GetCoinValueForHand(hand, bet);
            ++v.draws;
            return;
        }
        for (int i = ordered ? 0 : from; i < n; ++i) {
            if (used[static_cast<std::size_t>(i)]) continue;
            used[static_cast<std::size_t>(i)] = true;
            hand[static_cast<std::size_t>(empty[static_cast<std::size_t>(depth)])] =
                rest[static_cast<std::size_t>(i)];
            self(self, depth + 1, i + 1);
            used[static_cast<std::size_t>(i)] = false;
        }
    };
    draw(draw, 0, 0);
    return v;
}

// A built-in variant and its advisor at bet 5, built once per test program: building the tables
// is the costly part, and many tests ask for the same few variants.
struct VariantAdvisor {
    std::unique_ptr<Paytable> paytable;
    std::unique_ptr<HoldAdvisor> advisor;
};

inline const VariantAdvisor& SharedAdvisor(const std::string& name) {
    static std::map<std::string, VariantAdvisor> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        VariantAdvisor v;
        v.paytable = Variant(name);
        v.advisor = std::make_unique<HoldAdvisor>(*v.paytable, 5, 2);
        it = cache.emplace(name, std::move(v)).first;
    }
    return it->second;
}

}  // namespace vp::test
