/*
 * Works out how hands whose pay depends on the dealt order affect one deal. CollectOrderedTerms
 * matches each ordered outcome against the deal and yields a hold, a scaled gain and the wanted
 * places; SplitOrders then reads those places and divides the 120 dealt orders by the terms they
 * satisfy. Bit i of a SplitOrders index means terms[i], so the array must keep its order between
 * the two.
 */
#include "analysis/OrderedTerms.h"

#include <stdexcept>

#include "analysis/HoldMasks.h"

namespace vp {

namespace {
constexpr int kFactorial[6] = {1, 1, 2, 6, 24, 120};
}  // namespace

int CollectOrderedTerms(const BetTables& pays, const std::array<int, 5>& sortedCards,
                        std::int64_t* base, std::array<OrderedTerm, 8>& terms,
                        std::vector<const OrderedOutcome*>& drawFive) {
    int count = 0;
    drawFive.clear();
    for (const OrderedOutcome& o : pays.Tables().Ordered()) {
        OrderedTerm a;
        a.outcome = &o;
        for (int i = 0; i < 5; ++i) {
            const int card = sortedCards[static_cast<std::size_t>(i)];
            a.place[static_cast<std::size_t>(i)] = -1;
            if ((o.mask >> card) & 1u) {
                a.hold |= 1 << i;
                a.place[static_cast<std::size_t>(i)] = o.PlaceOf(card);
            }
        }
        const int drawn = DrawnCards(a.hold);
        // Drawing two cards, one draw completes the hand and one of its 2! orders fits, hence
        // OrderFactor(2) = 120 / 2 = 60.
        a.gain = pays.OrderedGain(o) * pays.OrderFactor(drawn) * pays.HoldFactor(drawn);
        if (a.hold == 0) {
            // Added to what the caller already holds in base[0], which is not reset here, unlike
            // drawFive.
            base[0] += a.gain;
            drawFive.push_back(&o);
        } else {
            // Ordered hands are the natural royal flushes: at most four, disjoint.
            if (count == static_cast<int>(terms.size())) {
                throw std::logic_error("too many position-dependent hands in one deal");
            }
            terms[static_cast<std::size_t>(count++)] = a;
        }
    }
    return count;
}

void SplitOrders(const OrderedTerm* terms, int t, std::array<std::int64_t, 256>& exactly) {
    // Orders in which every ordered hand of Q has its kept cards in place: (5 - c)! for c
    // cards placed, 0 when two cards want one place. Then orders with exactly P in place.
    for (int q = 0; q < (1 << t); ++q) {
        std::array<int, 5> cardPlace{-1, -1, -1, -1, -1};
        bool ok = true;
        for (int i = 0; i < t && ok; ++i) {
            if (((q >> i) & 1) == 0) continue;
            for (int c = 0; c < 5; ++c) {
                const int p = terms[i].place[static_cast<std::size_t>(c)];
                if (p < 0) continue;
                int& cp = cardPlace[static_cast<std::size_t>(c)];
                if (cp >= 0 && cp != p) ok = false;
                cp = p;
            }
        }
        int placed = 0;
        int usedPlaces = 0;
        for (int c = 0; c < 5 && ok; ++c) {
            const int p = cardPlace[static_cast<std::size_t>(c)];
            if (p < 0) continue;
            if ((usedPlaces >> p) & 1) ok = false;
            usedPlaces |= 1 << p;
            ++placed;
        }
        exactly[static_cast<std::size_t>(q)] = ok ? kFactorial[5 - placed] : 0;
    }
    // Removes, term by term, the orders that also satisfy term i. Terms placing 3 and 2 cards
    // without a clash start as 120, 2, 6, 1 and end as 113, 1, 5, 1, which again add up to 120.
    for (int i = 0; i < t; ++i) {
        for (int q = 0; q < (1 << t); ++q) {
            if (((q >> i) & 1) == 0) {
                exactly[static_cast<std::size_t>(q)] -=
                    exactly[static_cast<std::size_t>(q | (1 << i))];
            }
        }
    }
}

}  // namespace vp
