/*
 * Precomputes how final hands pay so that all 32 holds of a deal can be valued by table lookups
 * and subtraction. OutcomeTables first gives every five-card hand a slot, then sums slot counts
 * downwards from four-card subsets to the empty one, working on one subset per suit class and
 * copying the row to its suit images. BetTables weighs those counts with the pays of one bet. For
 * a deal, SubsetRanks supplies the indices that HoldPayTotals needs to turn subset sums into
 * totals per hold. Worker threads fill separate table entries and share a lock just for the list
 * of ordered hands.
 */
#include "analysis/OutcomeTables.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include "analysis/Combinatorics.h"
#include "analysis/DealClasses.h"
#include "analysis/HoldMasks.h"
#include "analysis/Parallel.h"
#include "cards/HandDetector.h"
#include "cards/PreparedHand.h"

namespace vp {

bool IsPositionDependent(const CardCombination& cc) {
    return cc.ClassName() == "CCSequentialRoyalFlush";
}

namespace {}  // namespace

namespace {

// The 24 orders of the four suit blocks.
constexpr std::array<std::array<int, 4>, 24> SuitPermutations() {
    std::array<std::array<int, 4>, 24> all{};
    std::array<int, 4> p{0, 1, 2, 3};
    for (auto& out : all) {
        // Stored before stepping, so entry 0 is the identity and the rest follow in lexicographic
        // order.
        out = p;
        std::next_permutation(p.begin(), p.end());
    }
    return all;
}
constexpr std::array<std::array<int, 4>, 24> kSuitPermutations = SuitPermutations();

// The pairs of suit blocks, and for each pattern of equal pairs (bit q set when the blocks of
// pair q hold the same ranks) the renamings that give different hands: those that keep every
// pair of equal blocks in order.
constexpr std::array<std::array<int, 2>, 6> kBlockPairs{
    {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};

// Positions in kSuitPermutations; the entries from count onwards stay 0 and carry no meaning.
struct DistinctRenamings {
    int count = 0;
    std::array<std::uint8_t, 24> index{};
};

// Swapping two equal blocks gives the same hand, so one order of each equal pair is enough.
// Pattern 0 keeps all 24 renamings, a single equal pair keeps 12, and pattern 63 keeps just the
// identity.
constexpr std::array<DistinctRenamings, 64> MakeDistinctRenamings() {
    std::array<DistinctRenamings, 64> all{};
    for (int pattern = 0; pattern < 64; ++pattern) {
        DistinctRenamings& d = all[static_cast<std::size_t>(pattern)];
        for (std::size_t p = 0; p < 24; ++p) {
            bool keep = true;
            for (std::size_t q = 0; q < 6; ++q) {
                const auto [a, b] = kBlockPairs[q];
                if (((pattern >> q) & 1) != 0 &&
                    kSuitPermutations[p][static_cast<std::size_t>(a)] >
                        kSuitPermutations[p][static_cast<std::size_t>(b)]) {
                    keep = false;
                }
            }
            if (keep) d.index[static_cast<std::size_t>(d.count++)] = static_cast<std::uint8_t>(p);
        }
    }
    return all;
}
constexpr std::array<DistinctRenamings, 64> kDistinctRenamings = MakeDistinctRenamings();

// The different hands the renamings of the suits make of k ascending cards, as bit sets, with
// the renaming that made each.
struct SuitImageSet {
    // Iterating over the set visits the images alone; code that needs the renaming as well must go
    // by index, since image[i] and renaming[i] belong together.
    int count = 0;
    // Only the first `count` entries are written (this sits in the innermost loop).
    std::array<std::uint64_t, 24> image;
    std::array<std::uint8_t, 24> renaming;  // index into kSuitPermutations
    const std::uint64_t* begin() const { return image.data(); }
    const std::uint64_t* end() const { return image.data() + count; }
};

// Splits the cards into four 13-bit rank blocks and moves whole blocks to new suits. A single card
// leaves three empty blocks, which count as equal, so 4 of the 24 renamings remain and give its
// four suit versions. With k = 0 all blocks are equal and the one image is the empty set.
SuitImageSet SuitImages(const int* cards, int k) {
    std::array<std::uint64_t, 4> block{};
    std::uint64_t rest = 0;  // the joker keeps its place
    for (int i = 0; i < k; ++i) {
        const int card = cards[i];
        if (card >= 52) {
            rest |= std::uint64_t{1} << card;
        } else {
            block[static_cast<std::size_t>(card / 13)] |= std::uint64_t{1} << (card % 13);
        }
    }
    int pattern = 0;
    for (std::size_t q = 0; q < 6; ++q) {
        const auto [a, b] = kBlockPairs[q];
        if (block[static_cast<std::size_t>(a)] == block[static_cast<std::size_t>(b)]) {
            pattern |= 1 << q;
        }
    }
    const DistinctRenamings& distinct = kDistinctRenamings[static_cast<std::size_t>(pattern)];
    SuitImageSet set;
    set.count = distinct.count;
    for (int i = 0; i < distinct.count; ++i) {
        const std::size_t p = distinct.index[static_cast<std::size_t>(i)];
        std::uint64_t image = rest;
        // Block b lands at suit kSuitPermutations[p][b], so the stored permutation maps old suit
        // to new suit; ClassifyBySuitClasses relies on the same direction when it maps single
        // cards.
        for (std::size_t b = 0; b < 4; ++b) image |= block[b] << (13 * kSuitPermutations[p][b]);
        set.image[static_cast<std::size_t>(i)] = image;
        set.renaming[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(p);
    }
    return set;
}

// Slot counts of every k-card subset from those of the (k + 1)-card subsets: each 5-card hand
// containing G contains 5 - k of G's one-card supersets. Counted for one subset per suit class
// and copied to the others.
template <typename Out, typename In>
void CountsFromLarger(const DeckModel& deck, int k, int slots, const std::vector<In>& larger,
                      std::vector<Out>& out, int threads) {
    const int n = deck.size;
    out.assign(static_cast<std::size_t>(Choose(n, k) * slots), 0);
    const std::vector<DealClass> classes = EnumerateSubsetClasses(deck, k);
    // For k = 3 the divisor is 2: the hand abcde contains abc and is counted once through abcd and
    // once through abce. Each hand is counted equally often, so the division leaves no remainder.
    const std::int64_t divisor = 5 - k;
    // Subsets of fewer than three cards are so few that they run on the calling thread.
    ParallelFor(static_cast<std::int64_t>(classes.size()), k >= 3 ? threads : 1,
                [&](std::int64_t begin, std::int64_t end, int) {
                    // Both scratch rows have 64 entries, enough for the 63 slots that the
                    // constructor's row limit allows. The sum is kept in 64 bits and narrowed to
                    // Out after the division.
                    std::array<std::int64_t, 64> acc{};
                    std::array<Out, 64> counts{};
                    for (std::int64_t i = begin; i < end; ++i) {
                        const std::array<int, 5>& g = classes[static_cast<std::size_t>(i)].cards;
                        std::fill(acc.begin(), acc.begin() + slots, 0);
                        ForEachOneCardSuperset(g.data(), k, n, [&](std::int64_t up) {
                            const In* src = larger.data() + up * slots;
                            for (int s = 0; s < slots; ++s)
                                acc[static_cast<std::size_t>(s)] += src[s];
                        });
                        for (int s = 0; s < slots; ++s) {
                            counts[static_cast<std::size_t>(s)] =
                                static_cast<Out>(acc[static_cast<std::size_t>(s)] / divisor);
                        }
                        // Different suit classes have no image in common, so workers write
                        // separate rows of out and need no lock.
                        for (const std::uint64_t image : SuitImages(g.data(), k)) {
                            std::copy_n(counts.begin(), slots,
                                        out.begin() + ColexRankOfSet(image) * slots);
                        }
                    }
                });
}

// A negative row index means no row matched; it becomes the extra last slot, so that losing hands
// are counted like any other.
int Slot(HandDetector& detector, const std::array<int, 5>& codes, int rows) {
    const int row = detector.GetRowIndexForHand(codes);
    return row < 0 ? rows : row;
}

// The cards must be ascending, because their index in the array is later read as the place each
// card has to be dealt in.
OrderedOutcome MakeOrdered(const std::array<int, 5>& sortedCards, int orderedSlot, int otherSlot) {
    OrderedOutcome o;
    o.cards = sortedCards;
    for (int c : sortedCards) o.mask |= std::uint64_t{1} << c;
    o.orderedSlot = orderedSlot;
    o.otherSlot = otherSlot;
    return o;
}

}  // namespace

// The steps depend on each other: the deck and row count fix the table sizes, positionDependent
// must be known before the hands are classified, and each count table is built from the one a card
// larger.
OutcomeTables::OutcomeTables(const Paytable& paytable, int threads, Classification classification) {
    if (!paytable.deck) throw std::invalid_argument("paytable has no deck");
    threads = ResolveThreadCount(threads);
    deck = DeckModel::For(paytable.deck->Kind());
    rows = static_cast<int>(paytable.rows.size());
    // With 62 rows there are 63 slots, which fit the 64-entry scratch arrays used by the workers
    // here and in BetTables.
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

    dealClasses = EnumerateDealClasses(deck);
    // Sized before classification, since the workers write by index and ClassifyEveryHand takes
    // its number of hands from this vector.
    finalSlot.assign(static_cast<std::size_t>(Choose(n, 5)), 0);
    if (classification == Classification::EveryHand) {
        ClassifyEveryHand(paytable, threads);
    } else {
        ClassifyBySuitClasses(paytable, threads);
    }
    // Chunks append their finds in whatever order they finish; sorting makes the list independent
    // of thread timing.
    std::sort(ordered.begin(), ordered.end(),
              [](const OrderedOutcome& a, const OrderedOutcome& b) { return a.cards < b.cards; });

    // Four-card subsets gather their 48 (or 49) completions: counted for one subset per suit
    // class and copied to the others.
    count4.assign(static_cast<std::size_t>(Choose(n, 4) * slots), 0);
    const std::vector<DealClass> quads = EnumerateSubsetClasses(deck, 4);
    ParallelFor(static_cast<std::int64_t>(quads.size()), threads,
                [&](std::int64_t begin, std::int64_t end, int) {
                    // A byte is wide enough because the counts of one four-card subset add up to
                    // at most 49.
                    std::array<std::uint8_t, 64> counts{};
                    for (std::int64_t i = begin; i < end; ++i) {
                        const std::array<int, 5>& g = quads[static_cast<std::size_t>(i)].cards;
                        std::fill(counts.begin(), counts.begin() + slots, 0);
                        ForEachOneCardSuperset(g.data(), 4, n, [&](std::int64_t up) {
                            ++counts[finalSlot[static_cast<std::size_t>(up)]];
                        });
                        for (const std::uint64_t image : SuitImages(g.data(), 4)) {
                            std::copy_n(counts.begin(), slots,
                                        count4.begin() + ColexRankOfSet(image) * slots);
                        }
                    }
                });
    // Larger to smaller, as each call reads the table filled just before. The element types follow
    // the largest possible count: with 53 cards a pair lies in C(51, 3) = 20,825 hands, which fits
    // 16 bits, but a single card lies in C(52, 4) = 270,725, which does not.
    CountsFromLarger(deck, 3, slots, count4, count3, threads);
    CountsFromLarger(deck, 2, slots, count3, count2, threads);
    CountsFromLarger(deck, 1, slots, count2, count1, threads);
    CountsFromLarger(deck, 0, slots, count1, count0, threads);
}

// Every rule answers the same when the suits are renamed and the cards keep their places, and
// the rows of a position-dependent paytable tell only the cards dealt in ascending deck order
// (Ten..Ace of a suit in positions 1..5) from every other order. So the detector judges one
// hand per suit class, in descending and (when it matters) ascending order, and the answer
// goes to every hand of the class. A renamed hand is ascending when the renaming keeps the
// order of the class's cards.
void OutcomeTables::ClassifyBySuitClasses(const Paytable& paytable, int threads) {
    std::mutex orderedLock;
    ParallelFor(
        static_cast<std::int64_t>(dealClasses.size()), threads,
        [&](std::int64_t begin, std::int64_t end, int) {
            // Each chunk has its own detector and its own list of finds, so the lock is taken once
            // per chunk and not once per hand.
            HandDetector detector;
            detector.SetPaytable(&paytable);
            std::vector<OrderedOutcome> found;
            for (std::int64_t i = begin; i < end; ++i) {
                const std::array<int, 5>& c = dealClasses[static_cast<std::size_t>(i)].cards;
                const std::array<int, 5> descending{deck.code[c[4]], deck.code[c[3]],
                                                    deck.code[c[2]], deck.code[c[1]],
                                                    deck.code[c[0]]};
                // The descending order stands for every order that is not ascending, and its slot
                // is the one stored in finalSlot.
                const int slot = Slot(detector, descending, rows);
                int ascendingSlot = slot;
                if (positionDependent) {
                    const std::array<int, 5> ascending{descending[4], descending[3], descending[2],
                                                       descending[1], descending[0]};
                    ascendingSlot = Slot(detector, ascending, rows);
                }
                const SuitImageSet images = SuitImages(c.data(), 5);
                for (int i = 0; i < images.count; ++i) {
                    const std::array<int, 4>& suit =
                        kSuitPermutations[images.renaming[static_cast<std::size_t>(i)]];
                    // Images of different classes are different hands, so these writes from
                    // several threads never meet in one entry.
                    finalSlot[static_cast<std::size_t>(
                        ColexRankOfSet(images.image[static_cast<std::size_t>(i)]))] =
                        static_cast<std::uint8_t>(slot);
                    // Equal slots mean the dealt order makes no difference to this class, so there
                    // is nothing to record.
                    if (ascendingSlot == slot) continue;
                    std::array<int, 5> mapped{};
                    bool orderKept = true;
                    for (std::size_t k = 0; k < 5; ++k) {
                        const int card = c[k];
                        mapped[k] =
                            card >= 52 ? card
                                       : suit[static_cast<std::size_t>(card / 13)] * 13 + card % 13;
                        // The ascending answer belongs to the class's cards in their own order, so
                        // it carries over just when the mapped cards still ascend. Five cards of
                        // one suit ascend under each of their four images and give four ordered
                        // hands. A joker keeps its index, above all suited cards.
                        orderKept = orderKept && (k == 0 || mapped[k - 1] < mapped[k]);
                    }
                    if (orderKept) found.push_back(MakeOrdered(mapped, ascendingSlot, slot));
                }
            }
            std::lock_guard<std::mutex> lock(orderedLock);
            ordered.insert(ordered.end(), found.begin(), found.end());
        });
    // A class with equal suit blocks makes some of its hands more than once.
    std::sort(ordered.begin(), ordered.end(),
              [](const OrderedOutcome& a, const OrderedOutcome& b) { return a.cards < b.cards; });
    ordered.erase(std::unique(ordered.begin(), ordered.end(),
                              [](const OrderedOutcome& a, const OrderedOutcome& b) {
                                  return a.cards == b.cards;
                              }),
                  ordered.end());
}

// The plain way, for checks: every hand judged by the detector in descending and ascending order.
void OutcomeTables::ClassifyEveryHand(const Paytable& paytable, int threads) {
    const std::int64_t hands = static_cast<std::int64_t>(finalSlot.size());
    std::mutex orderedLock;
    ParallelFor(hands, threads, [&](std::int64_t begin, std::int64_t end, int) {
        HandDetector detector;
        detector.SetPaytable(&paytable);
        std::vector<OrderedOutcome> found;
        std::array<int, 5> c{};
        // Each chunk starts in the middle of the sequence, so its first hand is computed from the
        // rank. After that ColexNext moves c in step with r, which keeps r the rank of c, the
        // index finalSlot needs.
        ColexUnrank(begin, 5, c.data());
        for (std::int64_t r = begin; r < end; ++r) {
            const std::array<int, 5> descending{deck.code[c[4]], deck.code[c[3]], deck.code[c[2]],
                                                deck.code[c[1]], deck.code[c[0]]};
            const int slot = Slot(detector, descending, rows);
            const std::array<int, 5> ascending{descending[4], descending[3], descending[2],
                                               descending[1], descending[0]};
            const int ascendingSlot = Slot(detector, ascending, rows);
            if (ascendingSlot != slot) found.push_back(MakeOrdered(c, ascendingSlot, slot));
            finalSlot[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(slot);
            ColexNext(c.data(), 5);
        }
        std::lock_guard<std::mutex> lock(orderedLock);
        ordered.insert(ordered.end(), found.begin(), found.end());
    });
}

// A sign of -1 lets a caller take counts off again, as inclusion-exclusion needs. For k = 5 the
// subset is a complete hand, so it adds sign to a single slot; for k = 0 there is one row and the
// rank plays no part.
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

// Expects k from 0 to 4; the default branch serves k = 0, where the rank is ignored.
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

// Keeps a pointer to t, so the outcome tables must outlive this object. The paytable is read
// during construction and not kept.
BetTables::BetTables(const OutcomeTables& t, const Paytable& paytable, int bet_, int threads)
    : tables(&t), bet(bet_), remaining(t.Deck().size - 5) {
    if (bet < 1 || bet > 5) throw std::invalid_argument("the bet is 1 to 5 credits");
    if (static_cast<int>(paytable.rows.size()) != t.Rows()) {
        throw std::invalid_argument("paytable does not match its outcome tables");
    }
    const int slots = t.Slots();
    // The last slot is never assigned a pay, so a hand without a win stays at 0.
    pays.assign(static_cast<std::size_t>(slots), 0);
    for (int i = 0; i < t.Rows(); ++i) {
        pays[static_cast<std::size_t>(i)] =
            paytable.rows[static_cast<std::size_t>(i)].PayForBet(bet);
    }
    // For 47 remaining cards the result is 7,669,695. Drawing five has 1,533,939 possible draws
    // and so gets hold factor 5, while drawing four has 178,365 and gets 43.
    for (int j = 0; j <= 5; ++j) lcm = std::lcm(lcm, Choose(remaining, j));
    unit = t.PositionDependent() ? 120 : 1;
    std::int64_t factorial = 1;
    for (int j = 0; j <= 5; ++j) {
        if (j > 0) factorial *= j;
        holdFactor[static_cast<std::size_t>(j)] = lcm / Choose(remaining, j);
        // With unit 120 the factors for j = 0 to 5 are 120, 120, 60, 20, 5 and 1. With unit 1 they
        // are 1, 1 and then 0, because 1 cannot be divided by a larger factorial.
        orderFactor[static_cast<std::size_t>(j)] = unit % factorial == 0 ? unit / factorial : 0;
    }
    const int n = t.Deck().size;
    threads = ResolveThreadCount(threads);
    for (int k = 0; k <= 4; ++k) {
        const std::int64_t subsets = Choose(n, k);
        std::vector<std::int64_t>& out = paySum[static_cast<std::size_t>(k)];
        out.assign(static_cast<std::size_t>(subsets), 0);
        // The four-card table is by far the largest, so it alone is shared among the threads.
        ParallelFor(subsets, k == 4 ? threads : 1, [&](std::int64_t begin, std::int64_t end, int) {
            std::array<std::int64_t, 64> counts{};
            for (std::int64_t r = begin; r < end; ++r) {
                std::fill(counts.begin(), counts.begin() + slots, 0);
                t.AddCounts(k, r, 1, counts.data());
                std::int64_t sum = 0;
                // Stops before the no-win slot, whose pay of 0 would add nothing.
                for (int s = 0; s < t.Rows(); ++s) {
                    sum += counts[static_cast<std::size_t>(s)] * pays[static_cast<std::size_t>(s)];
                }
                out[static_cast<std::size_t>(r)] = sum;
            }
        });
    }
}

// Builds each rank from the mask without its highest card, a smaller number and therefore already
// done. For cards 2 and 5 as the lowest two, rank[1] = C(2, 1) = 2 and rank[3] = 2 + C(5, 2) = 12.
// The input must be ascending, because the highest bit has to be the highest card.
void BetTables::SubsetRanks(const int* sorted, std::int64_t* rank) {
    rank[0] = 0;
    for (int m = 1; m < 32; ++m) {
        const int high = kHoldMasks.highest[static_cast<std::size_t>(m)];
        const int size = KeptCards(m);
        rank[m] = rank[m & ~(1 << high)] + kBinomial.c[sorted[high]][size];
    }
}

// Starts from the pay of all hands containing each hold, then removes those that also contain a
// discarded card, which cannot be drawn again. With 52 cards, a hold of four lies in 48 hands;
// taking off the dealt hand, total[31], leaves the 47 real draws. The ranks must come from
// SubsetRanks for the same deal.
void BetTables::HoldPayTotals(const std::int64_t* rank, std::int64_t* total) const {
    const std::array<const std::int64_t*, 5> sums{
        paySum[0].data(), paySum[1].data(), paySum[2].data(), paySum[3].data(), paySum[4].data()};
#pragma GCC unroll 32
    for (int m = 0; m < 31; ++m) {
        total[m] = sums[static_cast<std::size_t>(KeptCards(m))][rank[m]];
    }
    // Keeping all five cards leaves one final hand and no discards, so its pay is looked up
    // directly and the subtraction below does not change it.
    total[31] = pays[tables->FinalSlot(rank[31])];
    // Inclusion-exclusion: the hands containing the hold minus those containing a discard, one
    // card at a time (for each bit, the masks without it take off those with it).
#pragma GCC unroll 5
    for (int bit = 1; bit < 32; bit <<= 1) {
#pragma GCC unroll 16
        for (int high = 0; high < 32; high += 2 * bit) {
#pragma GCC unroll 16
            // Bit is clear in m and set in m + bit, so the entry being subtracted is not altered
            // during the same pass and the work can be done in place.
            for (int m = high; m < high + bit; ++m) total[m] -= total[m + bit];
        }
    }
}

}  // namespace vp
