/*
 * Values the 32 holds of a deal from prebuilt tables. Cards or codes are first checked and turned
 * into deck indices, then ScaledHoldValues looks up the pay totals for the sorted deal, adds the
 * terms for order-dependent hands and maps the result back to dealt positions. HoldValues divides
 * these integers into credits, while BestHold compares them undivided, so rounding cannot decide
 * between two holds.
 */
#include "analysis/HoldAdvisor.h"

#include <bit>
#include <stdexcept>

#include "analysis/HoldMasks.h"

namespace vp {

HoldAdvisor::HoldAdvisor(const Paytable& paytable, int bet, int threads)
    : HoldAdvisor(std::make_shared<const OutcomeTables>(paytable, threads), paytable, bet,
                  threads) {}

// The member tables is declared before pays, so it is ready when pays is built from it; t has been
// moved from by then and must not be read.
HoldAdvisor::HoldAdvisor(std::shared_ptr<const OutcomeTables> t, const Paytable& paytable, int bet,
                         int threads)
    : tables(std::move(t)), pays(*tables, paytable, bet, threads) {}

bool HoldAdvisor::IndicesOfCards(const std::array<Card, 5>& hand,
                                 std::array<int, 5>& indices) const {
    return Deck().IndicesOfCards(hand, indices);
}

bool HoldAdvisor::IndicesOfCodes(const std::array<int, 5>& codes,
                                 std::array<int, 5>& indices) const {
    const DeckModel& deck = Deck();
    std::uint64_t used = 0;
    int wildUsed = 0;
    for (int i = 0; i < 5; ++i) {
        const int code = codes[static_cast<std::size_t>(i)];
        int index = -1;
        if (code == kWildCode) {
            // With one wild card in the deck, a second wild code fails here; with more, successive
            // wild codes take successive entries of wildIndices.
            if (wildUsed >= deck.wildCount) return false;
            index = deck.wildIndices[static_cast<std::size_t>(wildUsed++)];
        } else if (code >= 0 && code < 52 && !deck.IsWild(code)) {
            index = code;
        }
        // index is still -1 for a code out of range or for the natural code of a card that is wild
        // in this deck.
        if (index < 0 || ((used >> index) & 1u)) return false;
        used |= std::uint64_t{1} << index;
        indices[static_cast<std::size_t>(i)] = index;
    }
    return true;
}

std::array<int, 5> HoldAdvisor::CheckedIndices(const std::array<Card, 5>& hand) const {
    std::array<int, 5> indices{};
    if (!IndicesOfCards(hand, indices)) {
        throw std::invalid_argument("a deal is five different cards of the variant's deck");
    }
    return indices;
}

std::array<int, 5> HoldAdvisor::CheckedIndices(const std::array<int, 5>& codes) const {
    std::array<int, 5> indices{};
    if (!IndicesOfCodes(codes, indices)) {
        throw std::invalid_argument("a deal is five different card codes of the variant's deck");
    }
    return indices;
}

std::array<std::int64_t, 32> HoldAdvisor::ScaledHoldValues(
    const std::array<int, 5>& deckIndices) const {
    // Sort the cards, remembering where each was dealt.
    std::array<int, 5> sorted = deckIndices;
    // position moves in step with sorted: the deal {30, 4, 17, 50, 9} becomes sorted {4, 9, 17,
    // 30, 50} with position {1, 4, 2, 0, 3}.
    std::array<int, 5> position{0, 1, 2, 3, 4};
    for (int i = 1; i < 5; ++i) {
        for (int j = i; j > 0 && sorted[j - 1] > sorted[j]; --j) {
            std::swap(sorted[j - 1], sorted[j]);
            std::swap(position[j - 1], position[j]);
        }
    }
    // In sorted order equal cards are neighbours and the two ends bound the rest, so this covers
    // every duplicate and range error. It has to come before SubsetRanks and the shifts by card
    // index below.
    for (int i = 1; i < 5; ++i) {
        if (sorted[i - 1] == sorted[i] || sorted[0] < 0 || sorted[4] >= Deck().size) {
            throw std::invalid_argument("a deal is five different cards of the variant's deck");
        }
    }
    std::int64_t rank[32];
    std::int64_t total[32];
    BetTables::SubsetRanks(sorted.data(), rank);
    // rank, total and gain are indexed by masks over the sorted cards, not over the dealt
    // positions.
    pays.HoldPayTotals(rank, total);

    // Order terms: a hold completes an ordered hand exactly when it keeps the deal's cards of
    // that hand; it is then dealt in the ordered way when every kept card already stands at its
    // place and the j drawn cards fall in the one right order of j!.
    std::int64_t gain[32] = {};
    for (const OrderedOutcome& o : tables->Ordered()) {
        int mask = 0;
        bool inPlace = true;
        for (int i = 0; i < 5; ++i) {
            const int card = sorted[static_cast<std::size_t>(i)];
            // Cards outside the ordered hand are left out of the mask, since keeping one would
            // make that hand impossible. If its cards sit at sorted places 1, 2 and 4, the mask is
            // 2 + 4 + 16 = 22.
            if (((o.mask >> card) & 1u) == 0) continue;
            mask |= 1 << i;
            const int place = o.PlaceOf(card);
            inPlace = inPlace && position[static_cast<std::size_t>(i)] == place;
        }
        // Added rather than assigned because several ordered hands can share a mask: each one with
        // no card in the deal lands on mask 0, where inPlace is still true.
        if (inPlace) gain[mask] += pays.OrderedGain(o);
    }

    std::array<std::int64_t, 32> byPosition{};
    for (int m = 0; m < 32; ++m) {
        const int drawn = DrawnCards(m);
        // The factors depend on how many cards are drawn, which brings holds with different
        // numbers of draws to the one scale that Denominator() divides. OrderFactor stands in the
        // gain term where Unit stands in the total, to weigh the single right order among the j!.
        const std::int64_t scaled = total[m] * pays.Unit() * pays.HoldFactor(drawn) +
                                    gain[m] * pays.OrderFactor(drawn) * pays.HoldFactor(drawn);
        int positionMask = 0;
        for (int i = 0; i < 5; ++i) {
            // With the position array of the example above, sorted mask 3 (cards 4 and 9) becomes
            // 2 + 16 = 18. position is a permutation, so each of the 32 entries is written exactly
            // once.
            if (m & (1 << i)) positionMask |= 1 << position[static_cast<std::size_t>(i)];
        }
        byPosition[static_cast<std::size_t>(positionMask)] = scaled;
    }
    return byPosition;
}

std::array<double, 32> HoldAdvisor::ToCredits(const std::array<std::int64_t, 32>& scaled) const {
    std::array<double, 32> out{};
    const double d = static_cast<double>(Denominator());
    for (int m = 0; m < 32; ++m) {
        out[static_cast<std::size_t>(m)] =
            static_cast<double>(scaled[static_cast<std::size_t>(m)]) / d;
    }
    return out;
}

std::array<double, 32> HoldAdvisor::HoldValues(const std::array<Card, 5>& hand) const {
    return ToCredits(ScaledHoldValues(CheckedIndices(hand)));
}

std::array<double, 32> HoldAdvisor::HoldValues(const std::array<int, 5>& codes) const {
    return ToCredits(ScaledHoldValues(CheckedIndices(codes)));
}

int HoldAdvisor::BestHold(const std::array<Card, 5>& hand) const {
    return BestOf(ScaledHoldValues(CheckedIndices(hand)));
}

int HoldAdvisor::BestHold(const std::array<int, 5>& codes) const {
    return BestOf(ScaledHoldValues(CheckedIndices(codes)));
}

int HoldAdvisor::BestOf(const std::array<std::int64_t, 32>& scaled) {
    int best = 0;
    for (int m = 1; m < 32; ++m) {
        // The strict comparison keeps the earlier mask on a tie: if 5 and 9 share the largest
        // value, 5 is returned, and if all are equal, 0.
        if (scaled[static_cast<std::size_t>(m)] > scaled[static_cast<std::size_t>(best)]) best = m;
    }
    return best;
}

}  // namespace vp
