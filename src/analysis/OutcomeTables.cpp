#include "analysis/OutcomeTables.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include "analysis/Combinatorics.h"
#include "analysis/Parallel.h"
#include "cards/HandDetector.h"

namespace vp {

bool IsPositionDependent(const CardCombination& cc) {
    return cc.ClassName() == "CCSequentialRoyalFlush";
}

namespace {

// Slot counts of every k-card subset from those of the (k + 1)-card subsets: each 5-card hand
// containing G contains 5 - k of G's one-card supersets.
template <typename Out, typename In>
void CountsFromLarger(int k, int n, int slots, const std::vector<In>& larger, std::vector<Out>& out,
                      int threads) {
    const std::int64_t subsets = Choose(n, k);
    out.assign(static_cast<std::size_t>(subsets * slots), 0);
    const std::int64_t divisor = 5 - k;
    ParallelFor(subsets, k >= 3 ? threads : 1, [&](std::int64_t begin, std::int64_t end, int) {
        int g[5] = {0, 1, 2, 3, 4};
        if (k > 0) ColexUnrank(begin, k, g);
        std::array<std::int64_t, 64> acc{};
        for (std::int64_t r = begin; r < end; ++r) {
            std::fill(acc.begin(), acc.begin() + slots, 0);
            ForEachOneCardSuperset(g, k, n, [&](std::int64_t up) {
                const In* src = larger.data() + up * slots;
                for (int s = 0; s < slots; ++s) acc[static_cast<std::size_t>(s)] += src[s];
            });
            Out* dst = out.data() + r * slots;
            for (int s = 0; s < slots; ++s) {
                dst[s] = static_cast<Out>(acc[static_cast<std::size_t>(s)] / divisor);
            }
            if (k > 0) ColexNext(g, k);
        }
    });
}

}  // namespace

OutcomeTables::OutcomeTables(const Paytable& paytable, int threads) {
    if (!paytable.deck) throw std::invalid_argument("paytable has no deck");
    threads = ResolveThreadCount(threads);
    deck = DeckModel::For(paytable.deck->Kind());
    rows = static_cast<int>(paytable.rows.size());
    if (rows > 62) throw std::invalid_argument("paytable has more than 62 rows");
    std::vector<bool> rowIsOrdered(static_cast<std::size_t>(rows), false);
    for (int i = 0; i < rows; ++i) {
        const PaytableRow& row = paytable.rows[static_cast<std::size_t>(i)];
        classNames.emplace_back(row.cc->ClassName());
        rowIsOrdered[static_cast<std::size_t>(i)] = IsPositionDependent(*row.cc);
        positionDependent = positionDependent || rowIsOrdered[static_cast<std::size_t>(i)];
    }
    const int n = deck.size;
    const int slots = Slots();

    // Every final hand, classified once by the game's detector, dealt in descending order;
    // only the hands that a position-dependent row takes in ascending order are asked twice.
    const std::int64_t hands = Choose(n, 5);
    finalSlot.assign(static_cast<std::size_t>(hands), 0);
    std::mutex orderedLock;
    ParallelFor(hands, threads, [&](std::int64_t begin, std::int64_t end, int) {
        HandDetector detector;
        detector.SetPaytable(&paytable);
        std::vector<OrderedOutcome> found;
        int c[5];
        ColexUnrank(begin, 5, c);
        for (std::int64_t r = begin; r < end; ++r) {
            std::array<int, 5> codes{deck.code[c[4]], deck.code[c[3]], deck.code[c[2]],
                                     deck.code[c[1]], deck.code[c[0]]};
            int row = detector.GetRowIndexForHand(codes);
            int slot = row < 0 ? rows : row;
            if (positionDependent) {
                std::array<int, 5> ascending{codes[4], codes[3], codes[2], codes[1], codes[0]};
                const int ascRow = detector.GetRowIndexForHand(ascending);
                const int ascSlot = ascRow < 0 ? rows : ascRow;
                if (ascSlot != slot) {
                    OrderedOutcome o;
                    for (int i = 0; i < 5; ++i) {
                        o.cards[static_cast<std::size_t>(i)] = c[i];
                        o.mask |= std::uint64_t{1} << c[i];
                    }
                    o.orderedSlot = ascSlot;
                    o.otherSlot = slot;
                    found.push_back(o);
                }
            }
            finalSlot[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(slot);
            ColexNext(c, 5);
        }
        if (!found.empty()) {
            std::lock_guard<std::mutex> lock(orderedLock);
            ordered.insert(ordered.end(), found.begin(), found.end());
        }
    });
    std::sort(ordered.begin(), ordered.end(),
              [](const OrderedOutcome& a, const OrderedOutcome& b) { return a.cards < b.cards; });

    // Four-card subsets gather their 48 (or 49) completions.
    const std::int64_t quads = Choose(n, 4);
    count4.assign(static_cast<std::size_t>(quads * slots), 0);
    ParallelFor(quads, threads, [&](std::int64_t begin, std::int64_t end, int) {
        int g[4];
        ColexUnrank(begin, 4, g);
        for (std::int64_t r = begin; r < end; ++r) {
            std::uint8_t* dst = count4.data() + r * slots;
            ForEachOneCardSuperset(
                g, 4, n, [&](std::int64_t up) { ++dst[finalSlot[static_cast<std::size_t>(up)]]; });
            ColexNext(g, 4);
        }
    });
    CountsFromLarger(3, n, slots, count4, count3, threads);
    CountsFromLarger(2, n, slots, count3, count2, threads);
    CountsFromLarger(1, n, slots, count2, count1, threads);
    CountsFromLarger(0, n, slots, count1, count0, threads);
}

void OutcomeTables::AddCounts(int k, std::int64_t rank, std::int64_t sign,
                              std::int64_t* acc) const {
    const int slots = Slots();
    const std::size_t at = static_cast<std::size_t>(rank * slots);
    switch (k) {
        case 5:
            acc[finalSlot[static_cast<std::size_t>(rank)]] += sign;
            return;
        case 4:
            for (int s = 0; s < slots; ++s) acc[s] += sign * count4[at + s];
            return;
        case 3:
            for (int s = 0; s < slots; ++s) acc[s] += sign * count3[at + s];
            return;
        case 2:
            for (int s = 0; s < slots; ++s) acc[s] += sign * count2[at + s];
            return;
        case 1:
            for (int s = 0; s < slots; ++s) acc[s] += sign * count1[at + s];
            return;
        default:
            for (int s = 0; s < slots; ++s) acc[s] += sign * count0[static_cast<std::size_t>(s)];
            return;
    }
}

std::int64_t OutcomeTables::Count(int k, std::int64_t rank, int slot) const {
    const std::size_t at = static_cast<std::size_t>(rank * Slots() + slot);
    switch (k) {
        case 4:
            return count4[at];
        case 3:
            return count3[at];
        case 2:
            return count2[at];
        case 1:
            return count1[at];
        default:
            return count0[static_cast<std::size_t>(slot)];
    }
}

BetTables::BetTables(const OutcomeTables& t, const Paytable& paytable, int bet_)
    : tables(&t), bet(bet_), remaining(t.Deck().size - 5) {
    if (bet < 1 || bet > 5) throw std::invalid_argument("the bet is 1 to 5 credits");
    if (static_cast<int>(paytable.rows.size()) != t.Rows()) {
        throw std::invalid_argument("paytable does not match its outcome tables");
    }
    const int slots = t.Slots();
    pays.assign(static_cast<std::size_t>(slots), 0);
    for (int i = 0; i < t.Rows(); ++i) {
        pays[static_cast<std::size_t>(i)] =
            paytable.rows[static_cast<std::size_t>(i)].PayForBet(bet);
    }
    for (int j = 0; j <= 5; ++j) lcm = std::lcm(lcm, Choose(remaining, j));
    unit = t.PositionDependent() ? 120 : 1;
    std::int64_t factorial = 1;
    for (int j = 0; j <= 5; ++j) {
        if (j > 0) factorial *= j;
        holdFactor[static_cast<std::size_t>(j)] = lcm / Choose(remaining, j);
        orderFactor[static_cast<std::size_t>(j)] = unit % factorial == 0 ? unit / factorial : 0;
    }
    const int n = t.Deck().size;
    for (int k = 0; k <= 4; ++k) {
        const std::int64_t subsets = Choose(n, k);
        std::vector<std::int64_t>& out = paySum[static_cast<std::size_t>(k)];
        out.assign(static_cast<std::size_t>(subsets), 0);
        for (std::int64_t r = 0; r < subsets; ++r) {
            std::int64_t sum = 0;
            for (int s = 0; s < t.Rows(); ++s) {
                if (pays[static_cast<std::size_t>(s)] != 0) {
                    sum += t.Count(k, r, s) * pays[static_cast<std::size_t>(s)];
                }
            }
            out[static_cast<std::size_t>(r)] = sum;
        }
    }
}

void BetTables::SubsetRanks(const int* sorted, std::int64_t* rank) {
    rank[0] = 0;
    for (int m = 1; m < 32; ++m) {
        const int high = std::bit_width(static_cast<unsigned>(m)) - 1;
        const int size = std::popcount(static_cast<unsigned>(m));
        rank[m] = rank[m & ~(1 << high)] + kBinomial.c[sorted[high]][size];
    }
}

void BetTables::HoldPayTotals(const std::int64_t* rank, std::int64_t* total) const {
    for (int m = 0; m < 32; ++m) {
        const int size = std::popcount(static_cast<unsigned>(m));
        const std::size_t r = static_cast<std::size_t>(rank[m]);
        total[m] = size == 5 ? pays[tables->FinalSlot(rank[m])]
                             : paySum[static_cast<std::size_t>(size)][r];
    }
    // Inclusion-exclusion: the hands containing the hold minus those containing a discard.
    for (int b = 0; b < 5; ++b) {
        const int bit = 1 << b;
        for (int m = 0; m < 32; ++m) {
            if ((m & bit) == 0) total[m] -= total[m | bit];
        }
    }
}

}  // namespace vp
