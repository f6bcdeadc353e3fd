#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/HoldAdvisor.h"
#include "analysis/Parallel.h"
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

// The top level of the enumeration (the first drawn card) is shared among `threads` workers.
inline BruteHoldValue BruteForceHold(const Paytable& paytable, int bet,
                                     const std::array<Card, 5>& dealt, int hold, bool ordered,
                                     int threads = 1) {
    std::vector<int> rest;  // codes of the cards left in the deck
    for (const Card& c : paytable.deck->cards) {
        bool inDeal = false;
        for (const Card& d : dealt) inDeal = inDeal || SameCard(c, d);
        if (!inDeal) rest.push_back(c.Code());
    }
    std::array<int, 5> start{};
    std::array<int, 5> empty{};
    int j = 0;
    for (int p = 0; p < 5; ++p) {
        start[static_cast<std::size_t>(p)] = dealt[static_cast<std::size_t>(p)].Code();
        if ((hold & (1 << p)) == 0) empty[static_cast<std::size_t>(j++)] = p;
    }
    const int n = static_cast<int>(rest.size());
    std::atomic<std::int64_t> payTotal{0};
    std::atomic<std::int64_t> draws{0};
    ParallelFor(j == 0 ? 1 : n, j >= 3 ? threads : 1,
                [&](std::int64_t begin, std::int64_t end, int) {
                    HandDetector detector;
                    detector.SetPaytable(&paytable);
                    std::array<int, 5> hand = start;
                    std::array<bool, 64> used{};
                    std::int64_t pay = 0;
                    std::int64_t count = 0;
                    // Depth-first over the draws: the depth-th empty position gets card i.
                    auto draw = [&](auto&& self, int depth, int from, int to) -> void {
                        if (depth == j) {
                            pay += detector.GetCoinValueForHand(hand, bet);
                            ++count;
                            return;
                        }
                        for (int i = ordered && depth > 0 ? 0 : from; i < to; ++i) {
                            if (used[static_cast<std::size_t>(i)]) continue;
                            used[static_cast<std::size_t>(i)] = true;
                            hand[static_cast<std::size_t>(empty[static_cast<std::size_t>(depth)])] =
                                rest[static_cast<std::size_t>(i)];
                            self(self, depth + 1, i + 1, n);
                            used[static_cast<std::size_t>(i)] = false;
                        }
                    };
                    if (j == 0) {
                        draw(draw, 0, 0, n);
                    } else {
                        draw(draw, 0, static_cast<int>(begin), static_cast<int>(end));
                    }
                    payTotal += pay;
                    draws += count;
                });
    return {payTotal.load(), draws.load()};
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
