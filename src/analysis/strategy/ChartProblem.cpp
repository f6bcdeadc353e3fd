/*
 * Turns the deal classes of the exact engine into weighted lists of typed holds with integer
 * values, and trims or queries those lists. Build values the 32 holds of a class, sorts them with
 * TieOrder, numbers their types through LeafIndex and appends them to one flat entries vector, in
 * which start marks each deal's slice. The vectors weight, best and cards run parallel to the
 * deals. KeepDeals and KeepBases compact the arrays in place, so spans and entry indices taken
 * earlier no longer apply.
 */
#include "analysis/strategy/ChartProblem.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "analysis/HoldMasks.h"
#include "analysis/OrderedTerms.h"

namespace vp {

namespace {

constexpr std::array<std::int64_t, 6> kFactorial = {1, 1, 2, 6, 24, 120};

// Hold types by key, numbered in the order first met (open addressing).
class LeafIndex {
  public:
    // The slot count must stay a power of two, since Find and Grow wrap with size minus one as a
    // mask; doubling keeps it so.
    LeafIndex() : slots(1 << 16, kEmpty) {}

    // Keys run parallel to leaves, so each call must pass the same vector, and it must start out
    // empty. Types are told apart by Key() alone: two types with one key would share a number.
    std::uint32_t Find(const HoldType& t, std::vector<HoldType>& leaves) {
        const std::uint64_t key = t.Key();
        std::size_t mask = slots.size() - 1;
        std::size_t at = Hash(key) & mask;
        while (slots[at] != kEmpty) {
            if (keys[slots[at]] == key) return slots[at];
            at = (at + 1) & mask;
        }
        const auto id = static_cast<std::uint32_t>(leaves.size());
        leaves.push_back(t);
        keys.push_back(key);
        slots[at] = id;
        // Keeping at least half of the slots empty means that a probe reaches an empty one and
        // ends. The first growth comes with key 32,769, as 65,538 exceeds 65,536.
        if (keys.size() * 2 > slots.size()) Grow();
        return id;
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static std::size_t Hash(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
    void Grow() {
        std::vector<std::uint32_t> old(slots.size() * 2, kEmpty);
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (std::uint32_t id = 0; id < keys.size(); ++id) {
            std::size_t at = Hash(keys[id]) & mask;
            while (slots[at] != kEmpty) at = (at + 1) & mask;
            slots[at] = id;
        }
    }
    std::vector<std::uint32_t> slots;
    std::vector<std::uint64_t> keys;
};

}  // namespace

void TieOrder(const DealCards& deal, const std::array<HoldType, 32>& types,
              std::array<int, 32>& order) {
    struct Key {
        std::uint32_t high = 0;  // held natural values, highest first, one nibble each
        int penalties = 0;       // fewer first
        std::array<std::uint32_t, 4> suits{};  // per suit held and thrown values, sorted
        int mask = 0;
    };
    std::array<Key, 32> keys{};
    for (int m = 0; m < 32; ++m) {
        Key& k = keys[static_cast<std::size_t>(m)];
        k.mask = m;
        std::array<int, 5> held{};
        int n = 0;
        for (std::size_t p = 0; p < 5; ++p) {
            const int v = deal.value[p];
            if (v < 0) continue;
            const bool kept = (m >> p) & 1;
            // One is added so that an empty place, 0, ranks below a held Two, 1. Ace and King give
            // 0xDC000; with a Two as well it is 0xDC100, which comes first.
            if (kept) held[static_cast<std::size_t>(n++)] = v + 1;
            k.suits[static_cast<std::size_t>(deal.suit[p])] |= (1u << v) << (kept ? 13 : 0);
        }
        for (int i = 1; i < n; ++i) {  // at most five: by insertion, highest first
            for (int j = i;
                 j > 0 && held[static_cast<std::size_t>(j - 1)] < held[static_cast<std::size_t>(j)];
                 --j) {
                std::swap(held[static_cast<std::size_t>(j - 1)], held[static_cast<std::size_t>(j)]);
            }
        }
        for (int i = 0; i < 5; ++i)
            k.high = (k.high << 4) | static_cast<std::uint32_t>(held[static_cast<std::size_t>(i)]);
        const HoldType& t = types[static_cast<std::size_t>(m)];
        k.penalties = t.Get(HoldFeature::FlushPenalty) + t.Get(HoldFeature::StraightPenalty);
        // Sorting drops which suit is which, so deals that differ just by renamed suits give equal
        // keys. Held values sit in bits 13 to 25, above the thrown ones in bits 0 to 12, and so
        // weigh more.
        std::sort(k.suits.begin(), k.suits.end(), std::greater<>());
    }
    for (int m = 0; m < 32; ++m) order[static_cast<std::size_t>(m)] = m;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& x = keys[static_cast<std::size_t>(a)];
        const Key& y = keys[static_cast<std::size_t>(b)];
        if (x.high != y.high) return x.high > y.high;
        if (x.penalties != y.penalties) return x.penalties < y.penalties;
        if (x.suits != y.suits) return x.suits > y.suits;
        return x.mask < y.mask;
    });
}

ChartProblem::ChartProblem(const Paytable& paytable, int bet_, int threads, std::stop_token stop)
    : vocabulary(paytable), bet(bet_) {
    const HoldAdvisor advisor(paytable, bet, threads);
    if (!stop.stop_requested()) Build(advisor, threads, stop);
}

ChartProblem::ChartProblem(const HoldAdvisor& advisor, const Paytable& paytable, int threads)
    : vocabulary(paytable), bet(advisor.Bet()) {
    Build(advisor, threads);
}

void ChartProblem::Build(const HoldAdvisor& advisor, int /*threads*/, const std::stop_token& stop) {
    const BetTables& pays = advisor.Pays();
    const OutcomeTables& tables = advisor.Tables();
    const bool positional = tables.PositionDependent();
    scale = pays.Denominator() * (positional ? 120 : 1);
    const std::vector<DealClass>& classes = tables.DealClasses();
    weight.reserve(classes.size());
    best.reserve(classes.size());
    cards.reserve(classes.size());
    start.reserve(classes.size() + 1);
    entries.reserve(classes.size() * 30);
    LeafIndex index;
    std::vector<const OrderedOutcome*> drawFive;

    // Appends one deal: its slice start first, then its holds in tie order. Bit m of inPlaceHolds
    // belongs to hold mask m. bestValue is passed in because it can exceed the value of every hold
    // when optimal play sees the order.
    auto add = [&](const DealClass& dc, std::int64_t w, const std::array<std::int64_t, 32>& value,
                   std::int64_t bestValue, int patSlot, std::uint32_t inPlaceHolds) {
        const DealCards deal = vocabulary.Cards(dc.cards);
        std::array<HoldType, 32> types;
        for (int m = 0; m < 32; ++m) {
            types[static_cast<std::size_t>(m)] =
                vocabulary.TypeOf(deal, m, patSlot, ((inPlaceHolds >> m) & 1u) != 0);
        }
        std::array<int, 32> order{};
        TieOrder(deal, types, order);
        start.push_back(static_cast<std::uint32_t>(entries.size()));
        std::array<std::uint32_t, 32> seen{};
        int seenCount = 0;
        for (int m : order) {
            const std::uint32_t leaf = index.Find(types[static_cast<std::size_t>(m)], leaves);
            if (std::find(seen.begin(), seen.begin() + seenCount, leaf) !=
                seen.begin() + seenCount) {
                continue;
            }
            seen[static_cast<std::size_t>(seenCount++)] = leaf;
            entries.push_back(
                {value[static_cast<std::size_t>(m)], leaf, static_cast<std::uint8_t>(m)});
        }
        weight.push_back(w);
        best.push_back(bestValue);
        cards.push_back(dc.cards);
        totalWeight += w;
        optimalTotal += static_cast<ChartInt128>(w) * bestValue;
    };

    std::size_t typed = 0;
    for (const DealClass& dc : classes) {
        // Looks at the token once in 1,024 classes. Breaking out still reaches the closing push to
        // start, so the slices of the deals typed so far stay well formed.
        if ((++typed & 1023u) == 0 && stop.stop_requested()) break;
        std::int64_t rank[32];
        std::int64_t total[32];
        BetTables::SubsetRanks(dc.cards.data(), rank);
        pays.HoldPayTotals(rank, total);
        const int patSlot = tables.FinalSlot(rank[31]);
        std::array<std::int64_t, 32> value{};
        std::int64_t base[32];
        for (int m = 0; m < 32; ++m) {
            // Holds that draw different numbers of cards have totals over different numbers of
            // draws; the factor puts them on one scale, which the comparisons below rely on.
            base[m] = total[m] * pays.Unit() * pays.HoldFactor(DrawnCards(m));
        }
        if (!positional) {
            for (int m = 0; m < 32; ++m) value[static_cast<std::size_t>(m)] = base[m];
            add(dc, dc.deals, value, *std::max_element(value.begin(), value.end()), patSlot, 0);
            continue;
        }
        // The royal in sequence: values on a scale 120 times finer, as the orders average them.
        std::array<OrderedTerm, 8> terms{};
        const int t = CollectOrderedTerms(pays, dc.cards, base, terms, drawFive);
        bool split = false;  // a hold of three royal cards or more, which a chart sees in place
        for (int i = 0; i < t; ++i) {
            split = split || KeptCards(terms[static_cast<std::size_t>(i)].hold) >= 3;
        }
        if (split) {
            // Each split of the 120 orders by the royals in place is a deal of its own.
            std::array<std::int64_t, 256> exactly{};
            SplitOrders(terms.data(), t, exactly);
            for (int q = 0; q < (1 << t); ++q) {
                const std::int64_t orders = exactly[static_cast<std::size_t>(q)];
                if (orders == 0) continue;
                std::uint32_t inPlace = 0;
                for (int m = 0; m < 32; ++m) value[static_cast<std::size_t>(m)] = 120 * base[m];
                for (int i = 0; i < t; ++i) {
                    if (((q >> i) & 1) == 0) continue;
                    const OrderedTerm& a = terms[static_cast<std::size_t>(i)];
                    // Within one split this royal is in place in all of its orders, so the gain
                    // takes the full factor of 120, not the j! share used for the averages below.
                    value[static_cast<std::size_t>(a.hold)] += 120 * a.gain;
                    if (KeptCards(a.hold) >= 3) inPlace |= 1u << a.hold;
                }
                // The orders of the splits add up to 120, so a split class weighs dc.deals * 120
                // in total, the same as a class added whole at the end of the loop.
                add(dc, dc.deals * orders, value, *std::max_element(value.begin(), value.end()),
                    patSlot, inPlace);
            }
            continue;
        }
        // A hold's value over the 120 dealt orders: its kept cards stand in place in j! of
        // them (j cards drawn). Optimal play sees the order and plays each split of them with
        // its own best hold.
        for (int m = 0; m < 32; ++m) value[static_cast<std::size_t>(m)] = 120 * base[m];
        std::int64_t maxBase = base[0];
        for (int m = 1; m < 32; ++m) maxBase = std::max(maxBase, base[m]);
        std::array<OrderedTerm, 8> relevant{};
        int r = 0;
        for (int i = 0; i < t; ++i) {
            const OrderedTerm& a = terms[static_cast<std::size_t>(i)];
            // Two kept cards leave three drawn, so 3! = 6 of the 120 orders have them in place,
            // and the value is 120 * base + 6 * gain.
            value[static_cast<std::size_t>(a.hold)] +=
                a.gain * kFactorial[static_cast<std::size_t>(DrawnCards(a.hold))];
            // Holds that stay below maxBase with and without their gain are left out, so the loop
            // below runs over 2^r combinations instead of 2^t. The >= keeps a hold that just draws
            // level.
            if (std::max(base[a.hold] + a.gain, base[a.hold]) >= maxBase) {
                relevant[static_cast<std::size_t>(r++)] = a;
            }
        }
        std::array<std::int64_t, 256> exactly{};
        SplitOrders(relevant.data(), r, exactly);
        std::int64_t bestValue = 0;
        for (int q = 0; q < (1 << r); ++q) {
            const std::int64_t orders = exactly[static_cast<std::size_t>(q)];
            if (orders == 0) continue;
            std::int64_t v[32];
            std::copy(base, base + 32, v);
            for (int i = 0; i < r; ++i) {
                if ((q >> i) & 1) {
                    v[relevant[static_cast<std::size_t>(i)].hold] +=
                        relevant[static_cast<std::size_t>(i)].gain;
                }
            }
            bestValue += orders * *std::max_element(v, v + 32);
        }
        add(dc, dc.deals * 120, value, bestValue, patSlot, 0);
    }
    // Closes the last deal's slice, since Entries(d) reads start[d + 1].
    start.push_back(static_cast<std::uint32_t>(entries.size()));
}

// With total weight 10, scale 2 and bet 5, a weighted sum of 90 gives 90 / 100 = 0.9.
double ChartProblem::ReturnOf(ChartInt128 weightedValue) const {
    const long double denominator =
        static_cast<long double>(totalWeight) * static_cast<long double>(scale) * bet;
    return static_cast<double>(static_cast<long double>(weightedValue) / denominator);
}

double ChartProblem::OptimalReturn() const {
    return ReturnOf(optimalTotal);
}

// Compacts the arrays in one pass. Writes never go beyond index d, so keep gets the original
// number and can still read that deal from this object. The leaves stay as they are, so leaf
// numbers remain valid, though some may no longer be used.
void ChartProblem::KeepDeals(const std::function<bool(int d)>& keep) {
    std::size_t out = 0;
    std::size_t kept = 0;
    totalWeight = 0;
    optimalTotal = 0;
    for (std::size_t d = 0; d + 1 < start.size(); ++d) {
        if (!keep(static_cast<int>(d))) continue;
        const std::uint32_t from = start[d];
        const std::uint32_t to = start[d + 1];
        start[kept] = static_cast<std::uint32_t>(out);
        for (std::uint32_t i = from; i < to; ++i) entries[out++] = entries[i];
        weight[kept] = weight[d];
        best[kept] = best[d];
        cards[kept] = cards[d];
        totalWeight += weight[kept];
        optimalTotal += static_cast<ChartInt128>(weight[kept]) * best[kept];
        ++kept;
    }
    start[kept] = static_cast<std::uint32_t>(out);
    start.resize(kept + 1);
    weight.resize(kept);
    best.resize(kept);
    cards.resize(kept);
    entries.resize(out);
}

// Drops holds without touching best or the totals, so OptimalReturn still counts the dropped holds
// and Best(d) can exceed each value that is left. The draw of five keeps a slice from becoming
// empty.
void ChartProblem::KeepBases(const std::function<bool(std::uint32_t baseKey)>& keep) {
    std::vector<char> keepLeaf(leaves.size());
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        keepLeaf[i] = leaves[i].category == HoldCategory::DrawFive || keep(leaves[i].BaseKey());
    }
    std::size_t out = 0;
    for (std::size_t d = 0; d + 1 < start.size(); ++d) {
        const std::uint32_t from = start[d];
        const std::uint32_t to = start[d + 1];
        start[d] = static_cast<std::uint32_t>(out);
        for (std::uint32_t i = from; i < to; ++i) {
            if (keepLeaf[entries[i].leaf]) entries[out++] = entries[i];
        }
    }
    start.back() = static_cast<std::uint32_t>(out);
    entries.resize(out);
    entries.shrink_to_fit();
}

// Holds that tie for the top all count. The top is taken from the entries left, not from Best(d),
// which may belong to a dropped hold or to play that sees the order. The result has no duplicates
// and no fixed order.
std::vector<std::uint32_t> ChartProblem::BasesEverBest() const {
    std::unordered_set<std::uint32_t> bases;
    for (int d = 0; d < Deals(); ++d) {
        std::int64_t top = 0;
        bool any = false;
        for (const Entry& e : Entries(d)) {
            if (!any || e.value > top) top = e.value;
            any = true;
        }
        for (const Entry& e : Entries(d)) {
            if (e.value == top) bases.insert(leaves[e.leaf].BaseKey());
        }
    }
    return {bases.begin(), bases.end()};
}

}  // namespace vp
