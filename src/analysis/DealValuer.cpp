#include "analysis/DealValuer.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "analysis/Combinatorics.h"
#include "analysis/HoldMasks.h"
#include "cards/HandDetector.h"

namespace vp {

namespace {

constexpr int kValues = 13;

// Where the multisets of each size start among the keys of mixedPay: C(13 + k - 1, k) of size k.
constexpr std::array<int, 7> kMultisetOffset = {0, 1, 14, 105, 560, 2380, 8568};

// The part of a multiset's key that f copies of value v bring when i smaller values come first:
// the sorted values v1 <= .. <= vk rank as the sum of C(v_p + p - 1, p), positions p from 1.
struct KeyPartTable {
    std::array<std::array<std::array<int, 6>, 6>, kValues> part{};
    constexpr KeyPartTable() {
        for (int v = 0; v < kValues; ++v) {
            for (int i = 0; i <= 5; ++i) {
                int sum = 0;
                for (int f = 1; i + f <= 5; ++f) {
                    sum += static_cast<int>(kBinomial.c[v + i + f - 1][i + f]);
                    part[v][i][f] = sum;
                }
            }
        }
    }
};
constexpr KeyPartTable kKeyParts{};

// The row slot of five codes, wild codes first then the naturals from the highest index down
// (never the ascending order a sequential royal reads).
int SlotOf(HandDetector& detector, std::array<int, 5> codes, int rows) {
    std::sort(codes.begin(), codes.end(), std::greater<>());
    const int row = detector.GetRowIndexForHand(codes);
    return row < 0 ? rows : row;
}

}  // namespace

DealValuer::DealValuer(const Paytable& paytable, int bet_) : bet(bet_) {
    if (!paytable.deck) throw std::invalid_argument("paytable has no deck");
    if (bet < 1 || bet > 5) throw std::invalid_argument("the bet is 1 to 5 credits");
    deck = DeckModel::For(paytable.deck->Kind());
    const int rows = static_cast<int>(paytable.rows.size());
    if (rows > 62) throw std::invalid_argument("paytable has more than 62 rows");
    bool positionDependent = false;
    pays.assign(static_cast<std::size_t>(rows + 1), 0);
    for (int i = 0; i < rows; ++i) {
        const PaytableRow& row = paytable.rows[static_cast<std::size_t>(i)];
        pays[static_cast<std::size_t>(i)] = row.PayForBet(bet);
        positionDependent = positionDependent || IsPositionDependent(*row.cc);
    }
    const int remaining = deck.size - 5;
    for (int j = 0; j <= 5; ++j) lcm = std::lcm(lcm, Choose(remaining, j));
    unit = positionDependent ? 120 : 1;
    std::int64_t factorial = 1;
    for (int j = 0; j <= 5; ++j) {
        if (j > 0) factorial *= j;
        holdFactor[static_cast<std::size_t>(j)] = lcm / Choose(remaining, j);
        orderFactor[static_cast<std::size_t>(j)] = unit % factorial == 0 ? unit / factorial : 0;
    }

    HandDetector detector;
    detector.SetPaytable(&paytable);
    const bool naturalTwos = !deck.IsWild(0);
    auto payOf = [&](const std::array<int, 5>& codes) {
        return static_cast<std::int32_t>(
            pays[static_cast<std::size_t>(SlotOf(detector, codes, rows))]);
    };

    // Naturals in one suit: the spades of the set's values, wild cards for the rest.
    suitedPay.assign(std::size_t{1} << kValues, 0);
    for (int set = 0; set < (1 << kValues); ++set) {
        const int naturals = std::popcount(static_cast<unsigned>(set));
        if (naturals > 5 || 5 - naturals > deck.wildCount || (!naturalTwos && (set & 1))) continue;
        std::array<int, 5> codes{kWildCode, kWildCode, kWildCode, kWildCode, kWildCode};
        int n = 0;
        for (int v = 0; v < kValues; ++v) {
            if (set & (1 << v)) codes[static_cast<std::size_t>(n++)] = v;
        }
        suitedPay[static_cast<std::size_t>(set)] = payOf(codes);
    }

    // Two naturals or more not all in one suit: the copies of a value in suits 0, 1, ...; of
    // different values only, the first in another suit than the rest.
    mixedPay.assign(static_cast<std::size_t>(kMultisetOffset[6]), 0);
    std::array<int, kValues> count{};
    auto multisets = [&](auto&& self, int v, int left, int size) -> void {
        if (v == kValues) {
            if (left != 0) return;
            std::array<int, 5> codes{kWildCode, kWildCode, kWildCode, kWildCode, kWildCode};
            int n = 0;
            int key = 0;
            bool repeated = false;
            for (int u = 0; u < kValues; ++u) {
                const int c = count[static_cast<std::size_t>(u)];
                if (c == 0) continue;
                key += kKeyParts.part[u][n][c];
                repeated = repeated || c > 1;
                for (int s = 0; s < c; ++s) codes[static_cast<std::size_t>(n++)] = s * 13 + u;
            }
            if (!repeated) codes[0] += 13;
            mixedPay[static_cast<std::size_t>(kMultisetOffset[size] + key)] = payOf(codes);
            return;
        }
        const int most = (v == 0 && !naturalTwos) ? 0 : std::min(4, left);
        for (int c = 0; c <= most; ++c) {
            count[static_cast<std::size_t>(v)] = c;
            self(self, v + 1, left - c, size);
        }
        count[static_cast<std::size_t>(v)] = 0;
    };
    for (int size = std::max(2, 5 - deck.wildCount); size <= 5; ++size) {
        multisets(multisets, 0, size, size);
    }

    // The rows that read the dealt order are the sequential royal's, so the hands they tell
    // apart are the natural royals: asked in ascending order as well.
    if (positionDependent) {
        for (int suit = 0; suit < 4; ++suit) {
            std::array<int, 5> cards{};
            for (int i = 0; i < 5; ++i) cards[static_cast<std::size_t>(i)] = suit * 13 + 8 + i;
            const int other = SlotOf(detector, cards, rows);
            const int row = detector.GetRowIndexForHand(cards);  // Ten..Ace in positions 1..5
            const int inOrder = row < 0 ? rows : row;
            if (inOrder == other) continue;
            OrderedOutcome o;
            o.cards = cards;
            for (int c : cards) o.mask |= std::uint64_t{1} << c;
            o.orderedSlot = inOrder;
            o.otherSlot = other;
            ordered.push_back(o);
        }
    }
}

// What a deal leaves in the deck, and its cards.
struct DealValuer::DealState {
    std::array<int, 5> value{};  // -1 for a wild card
    std::array<int, 5> suit{};
    std::array<int, kValues> left{};          // natural cards of each value not dealt
    std::array<int, kValues + 1> leftFrom{};  // of the values v and above
    std::array<int, 4> suitLeft{};            // per suit, the values not dealt, as bits
    int wildLeft = 0;
};

namespace {

// Depth-first over the drawn values, smallest first, of one hold.
struct DrawWalk {
    const std::array<int, kValues>& left;
    const std::array<int, kValues + 1>& leftFrom;
    const std::array<int, 4>& suitLeft;
    int wildLeft;
    const std::array<int, kValues>& held;  // copies of each value held
    int heldSuits;                         // the suits of the held naturals, as bits
    const std::int32_t* suitedPay;
    const std::int32_t* mixedPay;
    std::int64_t total = 0;

    // v: the next value; draws: cards still to draw; n: naturals so far in the final hand
    // (held and drawn, of values below v); key: their multiset key so far.
    void Visit(int v, int draws, int n, int key, std::int64_t ways, int drawnSet, int finalSet,
               bool repeated) {
        if (draws > leftFrom[static_cast<std::size_t>(v)] + wildLeft) return;
        if (draws == 0 || v == kValues) {
            // Nothing more is drawn of the naturals: the held values above v close the key.
            for (int u = v; u < kValues; ++u) {
                const int h = held[static_cast<std::size_t>(u)];
                if (h == 0) continue;
                key += kKeyParts.part[u][n][h];
                n += h;
                finalSet |= 1 << u;
                repeated = repeated || h > 1;
            }
            Leaf(draws, n, key, ways, drawnSet, finalSet, repeated);
            return;
        }
        const int h = held[static_cast<std::size_t>(v)];
        const int l = left[static_cast<std::size_t>(v)];
        const int most = std::min(l, draws);
        for (int c = 0; c <= most; ++c) {
            const int f = h + c;
            if (f == 0) {
                Visit(v + 1, draws, n, key, ways, drawnSet, finalSet, repeated);
                continue;
            }
            Visit(v + 1, draws - c, n + f, key + kKeyParts.part[v][n][f], ways * kBinomial.c[l][c],
                  c > 0 ? drawnSet | (1 << v) : drawnSet, finalSet | (1 << v), repeated || f > 1);
        }
    }

    void Leaf(int wilds, int naturals, int key, std::int64_t ways, int drawnSet, int finalSet,
              bool repeated) {
        const std::int64_t wildWays = kBinomial.c[wildLeft][wilds];
        ways *= wildWays;
        if (ways == 0) return;
        if (naturals <= 1) {
            total += ways * suitedPay[finalSet];
            return;
        }
        const std::int64_t mixed =
            mixedPay[kMultisetOffset[static_cast<std::size_t>(naturals)] + key];
        if (repeated || std::popcount(static_cast<unsigned>(heldSuits)) > 1) {
            total += ways * mixed;
            return;
        }
        // Every natural in one suit: the held cards' suit, or any suit when none is held, with
        // each drawn value still in it.
        const int suits = heldSuits == 0 ? 0xF : heldSuits;
        std::int64_t flushes = 0;
        for (int s = 0; s < 4; ++s) {
            if (((suits >> s) & 1) && (drawnSet & ~suitLeft[static_cast<std::size_t>(s)]) == 0) {
                ++flushes;
            }
        }
        flushes *= wildWays;
        total += flushes * suitedPay[finalSet] + (ways - flushes) * mixed;
    }
};

}  // namespace

std::int64_t DealValuer::HoldPayTotal(const DealState& s, int heldMask) const {
    std::array<int, kValues> held{};
    int heldSuits = 0;
    int kept = 0;
    for (int p = 0; p < 5; ++p) {
        if ((heldMask & (1 << p)) == 0) continue;
        ++kept;
        const int v = s.value[static_cast<std::size_t>(p)];
        if (v < 0) continue;
        ++held[static_cast<std::size_t>(v)];
        heldSuits |= 1 << s.suit[static_cast<std::size_t>(p)];
    }
    DrawWalk walk{s.left,    s.leftFrom,       s.suitLeft,      s.wildLeft, held,
                  heldSuits, suitedPay.data(), mixedPay.data(), 0};
    walk.Visit(0, 5 - kept, 0, 0, 1, 0, 0, false);
    return walk.total;
}

std::array<std::int64_t, 32> DealValuer::ScaledHoldValues(
    const std::array<int, 5>& deckIndices) const {
    DealState s;
    std::uint64_t dealt = 0;
    int wildsDealt = 0;
    for (int p = 0; p < 5; ++p) {
        const int c = deckIndices[static_cast<std::size_t>(p)];
        if (c < 0 || c >= deck.size || ((dealt >> c) & 1u)) {
            throw std::invalid_argument("a deal is five different cards of the variant's deck");
        }
        dealt |= std::uint64_t{1} << c;
        if (deck.IsWild(c)) {
            s.value[static_cast<std::size_t>(p)] = -1;
            ++wildsDealt;
        } else {
            s.value[static_cast<std::size_t>(p)] = c % 13;
            s.suit[static_cast<std::size_t>(p)] = c / 13;
        }
    }
    for (int c = 0; c < 52; ++c) {
        if (deck.IsWild(c) || ((dealt >> c) & 1u)) continue;
        ++s.left[static_cast<std::size_t>(c % 13)];
        s.suitLeft[static_cast<std::size_t>(c / 13)] |= 1 << (c % 13);
    }
    for (int v = kValues - 1; v >= 0; --v) {
        s.leftFrom[static_cast<std::size_t>(v)] =
            s.leftFrom[static_cast<std::size_t>(v + 1)] + s.left[static_cast<std::size_t>(v)];
    }
    s.wildLeft = deck.wildCount - wildsDealt;

    // Order terms, as HoldAdvisor weighs them: a hold that keeps exactly the deal's cards of an
    // ordered hand, each where that hand wants it, completes it in order in one draw order of j!.
    std::array<std::int64_t, 32> gain{};
    for (const OrderedOutcome& o : ordered) {
        int mask = 0;
        bool inPlace = true;
        for (int p = 0; p < 5; ++p) {
            const int card = deckIndices[static_cast<std::size_t>(p)];
            if (((o.mask >> card) & 1u) == 0) continue;
            mask |= 1 << p;
            inPlace = inPlace && o.PlaceOf(card) == p;
        }
        if (inPlace) {
            gain[static_cast<std::size_t>(mask)] += pays[static_cast<std::size_t>(o.orderedSlot)] -
                                                    pays[static_cast<std::size_t>(o.otherSlot)];
        }
    }

    std::array<std::int64_t, 32> scaled{};
    for (int m = 0; m < 32; ++m) {
        const int drawn = DrawnCards(m);
        const std::size_t j = static_cast<std::size_t>(drawn);
        scaled[static_cast<std::size_t>(m)] =
            HoldPayTotal(s, m) * unit * holdFactor[j] +
            gain[static_cast<std::size_t>(m)] * orderFactor[j] * holdFactor[j];
    }
    return scaled;
}

std::array<std::int64_t, 32> DirectScaledHoldValues(const Paytable& paytable, int bet,
                                                    const std::array<int, 5>& deckIndices) {
    return DealValuer(paytable, bet).ScaledHoldValues(deckIndices);
}

}  // namespace vp
