/*
 * Plays deals with their best holds and sums up how often each paytable row results, and from that
 * the return and its deviation. The AnalyzeReturn and AnalyzeDeals functions all end in Play,
 * which shares the deal classes among workers, each with its own CyclePlayer and counts. A player
 * picks the best hold of a deal and adds the scaled counts of its final hands, putting off those
 * of small kept subsets until Flush. Play must therefore flush each player before it adds up the
 * counts. Counts stay integers until the final figures, so the number of threads does not change
 * them.
 */
#include "analysis/ReturnAnalysis.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "analysis/Combinatorics.h"
#include "analysis/DealClasses.h"
#include "analysis/HoldMasks.h"
#include "analysis/OrderedTerms.h"
#include "analysis/Parallel.h"

namespace vp {

namespace {

// Needed for the sum of squared pays: a pay of 4000 squared is 16 million, so a count above about
// 5.8e11 would already overflow 64 bits.
__extension__ typedef __int128 Int128;

int Popcount(int m) {
    return KeptCards(m);
}

// Per-worker play of a range of deal classes: adds the scaled final-hand counts of each slot.
class CyclePlayer {
  public:
    CyclePlayer(const BetTables& pays, std::vector<std::int64_t>& acc)
        : pays(pays), tables(pays.Tables()), acc(acc), slots(tables.Slots()) {
        for (int k = 0; k < kDeferred; ++k) {
            // One weight for each subset of k cards of the deck: 1, 52, 1326 and 22100 for 52
            // cards. Every player has its own set.
            deferred[static_cast<std::size_t>(k)].assign(
                static_cast<std::size_t>(Choose(tables.Deck().size, k)), 0);
        }
    }

    // Adds the deferred weights of the small subsets, times their slot counts, to acc.
    void Flush() {
        // The buffer has room for 64 slots, so a paytable must not need more; AddHold has the same
        // limit.
        std::int64_t counts[64];
        for (int k = 0; k < kDeferred; ++k) {
            std::vector<std::int64_t>& w = deferred[static_cast<std::size_t>(k)];
            for (std::size_t r = 0; r < w.size(); ++r) {
                if (w[r] == 0) continue;
                std::fill(counts, counts + slots, 0);
                tables.AddCounts(k, static_cast<std::int64_t>(r), 1, counts);
                for (int s = 0; s < slots; ++s)
                    acc[static_cast<std::size_t>(s)] += counts[s] * w[r];
                // Clearing the weight makes a second Flush add nothing.
                w[r] = 0;
            }
        }
    }

    // Works out the subset ranks and pay totals of all 32 holds, which the rest of the player
    // reads from rank and total, so they hold for one deal at a time.
    void Play(const DealClass& dc) {
        BetTables::SubsetRanks(dc.cards.data(), rank);
        pays.HoldPayTotals(rank, total);
        if (tables.PositionDependent()) {
            PlayOrdered(dc);
            return;
        }
        std::int64_t value[32];
        // The factor brings holds with different numbers of draws to one scale. With 47 cards
        // left, drawing one gives 47 hands that weigh 7669695 / 47 = 163185 each, and standing pat
        // gives one hand that weighs 7669695.
        for (int m = 0; m < 32; ++m) value[m] = total[m] * pays.HoldFactor(5 - Popcount(m));
        const int best = Best(value);
        AddHold(best, pays.HoldFactor(5 - Popcount(best)) * dc.deals);
    }

  private:
    static int Best(const std::int64_t* value) {
        int best = 0;
        for (int m = 1; m < 32; ++m) {
            // The strict comparison leaves a tie with the smaller mask, as the header promises.
            if (value[m] > value[best]) best = m;
        }
        return best;
    }

    // The slot counts of the draws of a hold, by inclusion-exclusion over its supersets. The
    // subsets of up to three cards only gather their weight here; Flush counts them once.
    void AddHold(int hold, std::int64_t weight) {
        // Final hands must hold the kept cards and none of the discarded ones, but the tables
        // count hands that contain a given subset. So hands that also contain discards are
        // subtracted and added back by turns. Keeping four cards of a 52-card deck: 48 hands
        // contain them, less the one with the discard, leaves 47.
        std::int64_t counts[64] = {};
        const int free = 31 & ~hold;
        for (int sub = free;; sub = (sub - 1) & free) {
            const int g = hold | sub;
            const int k = Popcount(g);
            const std::int64_t sign = (Popcount(sub) & 1) ? -1 : 1;
            // The same small subset turns up in many deals, so its signed weights are summed under
            // its rank and its slots are counted once.
            if (k < kDeferred) {
                deferred[static_cast<std::size_t>(k)][static_cast<std::size_t>(rank[g])] +=
                    sign * weight;
            } else {
                tables.AddCounts(k, rank[g], sign, counts);
            }
            // The test comes after the work because the empty subset counts too; stepping on from
            // 0 would wrap back to free and never end.
            if (sub == 0) break;
        }
        for (int s = 0; s < slots; ++s) acc[static_cast<std::size_t>(s)] += counts[s] * weight;
    }

    static constexpr int kDeferred = 4;  // subsets of 0..3 cards
    std::array<std::vector<std::int64_t>, kDeferred> deferred;

    // Plays one deal for a paytable where card order matters. The dealt orders are grouped by
    // which ordered hands they leave possible, and each group gets its own best hold.
    void PlayOrdered(const DealClass& dc) {
        const std::int64_t unit = pays.Unit();
        std::int64_t base[32];
        for (int m = 0; m < 32; ++m) base[m] = total[m] * unit * pays.HoldFactor(5 - Popcount(m));

        // Ordered hands disjoint from the deal come with a draw of five, in every order.
        std::array<OrderedTerm, 8> active{};
        std::vector<const OrderedOutcome*>& drawFive = drawFiveScratch;
        const int activeCount = CollectOrderedTerms(pays, dc.cards, base, active, drawFive);
        const std::int64_t maxBase = base[Best(base)];

        // Only the ordered hands that can make their hold the best split the orders.
        std::array<OrderedTerm, 8> relevant{};
        int t = 0;
        for (int i = 0; i < activeCount; ++i) {
            const OrderedTerm& a = active[static_cast<std::size_t>(i)];
            // Both values are compared, so a term with a negative gain stays in when its hold
            // leads without it; >= keeps ties.
            const std::int64_t on = base[a.hold] + a.gain;
            if (std::max(on, base[a.hold]) >= maxBase) relevant[static_cast<std::size_t>(t++)] = a;
        }
        std::array<std::int64_t, 256> exactly{};
        SplitOrders(relevant.data(), t, exactly);

        // Each bit of p says whether that term applies. With t = 2, p = 2 stands for the orders
        // where only relevant[1] adds its gain.
        for (int p = 0; p < (1 << t); ++p) {
            const std::int64_t orders = exactly[static_cast<std::size_t>(p)];
            if (orders == 0) continue;
            std::int64_t value[32];
            for (int m = 0; m < 32; ++m) value[m] = base[m];
            for (int i = 0; i < t; ++i) {
                if ((p >> i) & 1) {
                    const OrderedTerm& a = relevant[static_cast<std::size_t>(i)];
                    value[a.hold] += a.gain;
                }
            }
            const int best = Best(value);
            const int drawn = 5 - Popcount(best);
            // Each order weighs L * 120 (the cycle's scale is 120 orders x Unit() = 14,400).
            const std::int64_t perDraw = pays.HoldFactor(drawn) * unit * orders * dc.deals;
            // All final hands are first counted as if unordered; Move then shifts the ordered
            // share to its own slot.
            AddHold(best, perDraw);
            const std::int64_t moved =
                pays.HoldFactor(drawn) * pays.OrderFactor(drawn) * orders * dc.deals;
            if (best == 0) {
                for (const OrderedOutcome* o : drawFive) Move(*o, moved);
            }
            for (int i = 0; i < t; ++i) {
                const OrderedTerm& a = relevant[static_cast<std::size_t>(i)];
                // A term counts only if it applies in this group and belongs to the hold actually
                // played.
                if (((p >> i) & 1) && a.hold == best) Move(*a.outcome, moved);
            }
        }
    }

    // What one slot loses the other gains, so the total of all slots stays the same.
    void Move(const OrderedOutcome& o, std::int64_t weight) {
        acc[static_cast<std::size_t>(o.otherSlot)] -= weight;
        acc[static_cast<std::size_t>(o.orderedSlot)] += weight;
    }

    const BetTables& pays;
    // Must stay declared before slots, which the constructor initialises from it.
    const OutcomeTables& tables;
    std::vector<std::int64_t>& acc;
    int slots;
    std::int64_t rank[32] = {};
    std::int64_t total[32] = {};
    std::vector<const OrderedOutcome*> drawFiveScratch;
};

ReturnAnalysis Play(const BetTables& pays, const Paytable& paytable,
                    std::span<const DealClass> classes, int threads) {
    threads = ResolveThreadCount(threads);
    const OutcomeTables& tables = pays.Tables();
    const int slots = tables.Slots();
    std::vector<std::int64_t> acc(static_cast<std::size_t>(slots), 0);
    // One player per worker, each with its own counts, added up at the end.
    std::vector<std::vector<std::int64_t>> locals(static_cast<std::size_t>(threads));
    // Each player keeps a reference to its entry in locals, so locals must not be resized while
    // players exist.
    std::vector<std::unique_ptr<CyclePlayer>> players(static_cast<std::size_t>(threads));
    ParallelFor(static_cast<std::int64_t>(classes.size()), threads,
                [&](std::int64_t begin, std::int64_t end, int worker) {
                    const std::size_t w = static_cast<std::size_t>(worker);
                    // A worker may be handed several ranges and goes on with the same player; one
                    // that gets none leaves a null pointer, skipped below.
                    if (!players[w]) {
                        locals[w].assign(static_cast<std::size_t>(slots), 0);
                        players[w] = std::make_unique<CyclePlayer>(pays, locals[w]);
                    }
                    for (std::int64_t i = begin; i < end; ++i) {
                        players[w]->Play(classes[static_cast<std::size_t>(i)]);
                    }
                });
    for (std::size_t w = 0; w < players.size(); ++w) {
        if (!players[w]) continue;
        // Flush writes into locals[w], so it has to come before the sum that follows.
        players[w]->Flush();
        for (int s = 0; s < slots; ++s)
            acc[static_cast<std::size_t>(s)] += locals[w][static_cast<std::size_t>(s)];
    }

    ReturnAnalysis a;
    a.name = paytable.modeName;
    a.className = std::string(paytable.ClassName());
    a.deck = std::string(DeckClassName(tables.Deck().kind));
    a.bet = pays.Bet();
    a.threads = threads;
    a.dealClasses = static_cast<std::int64_t>(classes.size());
    for (const DealClass& dc : classes) a.deals += dc.deals;
    a.countScale = tables.PositionDependent() ? 120 * pays.Unit() : 1;
    Int128 sumPay = 0;
    Int128 sumPaySquared = 0;
    for (int s = 0; s < slots; ++s) {
        const std::int64_t c = acc[static_cast<std::size_t>(s)];
        a.scaledTotal += c;
        const std::int64_t pay = pays.Pay(s);
        sumPay += static_cast<Int128>(c) * pay;
        sumPaySquared += static_cast<Int128>(c) * pay * pay;
        if (s == tables.NothingSlot()) {
            a.scaledNothing = c;
            continue;
        }
        // Slot s is taken to be row s, so the paytable must be the one the tables were built from.
        const PaytableRow& row = paytable.rows[static_cast<std::size_t>(s)];
        a.rows.push_back(
            {std::string(row.cc->ClassName()), row.cc->GetName(), static_cast<int>(pay), c});
    }
    // The figures below divide by this total, so at least one deal must have been played.
    const long double total = static_cast<long double>(a.scaledTotal);
    const long double meanCredits = static_cast<long double>(sumPay) / total;
    const long double meanSquare = static_cast<long double>(sumPaySquared) / total;
    // Rounding can leave a tiny negative difference when the pay hardly varies, and its square
    // root would be NaN.
    const long double var = std::max<long double>(0, meanSquare - meanCredits * meanCredits);
    a.returnValue = static_cast<double>(meanCredits / pays.Bet());
    a.sdCredits = static_cast<double>(std::sqrt(var));
    a.sdPerCredit = a.sdCredits / pays.Bet();
    return a;
}

}  // namespace

double ReturnAnalysis::Count(const Row& r) const {
    // On the position-dependent scale of 14400, a scaled count of 7200 comes out as 0.5.
    return static_cast<double>(static_cast<long double>(r.scaledCount) / countScale);
}
double ReturnAnalysis::Probability(const Row& r) const {
    return static_cast<double>(static_cast<long double>(r.scaledCount) / scaledTotal);
}
double ReturnAnalysis::Return(const Row& r) const {
    // A row hit once in 40000 hands that pays 4000 at a bet of 5 adds 4000 / (40000 x 5) = 0.02 to
    // the return.
    return static_cast<double>(static_cast<long double>(r.scaledCount) * r.pay /
                               (static_cast<long double>(scaledTotal) * bet));
}
double ReturnAnalysis::NothingCount() const {
    return static_cast<double>(static_cast<long double>(scaledNothing) / countScale);
}
double ReturnAnalysis::NothingProbability() const {
    return static_cast<double>(static_cast<long double>(scaledNothing) / scaledTotal);
}
double ReturnAnalysis::TotalCount() const {
    return static_cast<double>(static_cast<long double>(scaledTotal) / countScale);
}

ReturnAnalysis AnalyzeReturn(const Paytable& paytable, int bet, int threads) {
    // The clock starts before the tables are built, so their time is part of seconds here.
    const auto start = std::chrono::steady_clock::now();
    const OutcomeTables tables(paytable, threads);
    const BetTables pays(tables, paytable, bet, threads);
    ReturnAnalysis a = Play(pays, paytable, tables.DealClasses(), threads);
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return a;
}

ReturnAnalysis AnalyzeReturn(const HoldAdvisor& advisor, const Paytable& paytable, int threads) {
    const auto start = std::chrono::steady_clock::now();
    ReturnAnalysis a = Play(advisor.Pays(), paytable, advisor.Tables().DealClasses(), threads);
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return a;
}

ReturnAnalysis AnalyzeDeals(const HoldAdvisor& advisor, const Paytable& paytable,
                            std::span<const DealClass> deals, int threads) {
    // Totals cover the given deals only, so probabilities are relative to them, and seconds stays
    // 0.
    return Play(advisor.Pays(), paytable, deals, threads);
}

}  // namespace vp
