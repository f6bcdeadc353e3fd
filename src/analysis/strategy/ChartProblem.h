#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <vector>

#include "analysis/HoldAdvisor.h"
#include "analysis/strategy/HoldType.h"
#include "cards/Paytable.h"

namespace vp {

__extension__ typedef __int128 ChartInt128;

// Every hold of every deal of a paytable at a bet, typed in the chart vocabulary and valued
// exactly: what charts are derived from and evaluated on.
//
// The deals are the suit classes of the exact engine (134,459 for 52 cards), each weighing the
// deals it stands for. A class's holds are kept in the order a chart breaks ties in (higher
// cards first, then fewer penalty cards, then an order that depends on no suit), and of several
// holds of one type only the first, since a chart can never tell them apart.
//
// Values are integers, `Scale()` units to a credit. For a paytable whose sequential royal reads
// the dealt order, a chart cannot see the order, so a hold's value is its average over the 120
// dealt orders of the class, and the best value of a class is that of optimal play, which sees
// the order (the analysis's return).
class ChartProblem {
  public:
    struct Entry {
        std::int64_t value;
        std::uint32_t leaf;  // index into Leaves()
        std::uint8_t hold;   // mask over the class's cards in ascending deck order
    };

    // Builds the advisor's tables when none is given. `threads` share the typing (0: all cores).
    // Asked to stop, it leaves off typing the deals (the problem is then of no use).
    ChartProblem(const Paytable& paytable, int bet, int threads = 1, std::stop_token stop = {});
    ChartProblem(const HoldAdvisor& advisor, const Paytable& paytable, int threads = 1);

    const HoldVocabulary& Vocabulary() const { return vocabulary; }
    int Bet() const { return bet; }
    // Value units per credit.
    std::int64_t Scale() const { return scale; }

    int Deals() const { return static_cast<int>(weight.size()); }
    std::int64_t Weight(int d) const { return weight[static_cast<std::size_t>(d)]; }
    std::int64_t Best(int d) const { return best[static_cast<std::size_t>(d)]; }
    // The class's cards as ascending deck indices.
    const std::array<int, 5>& Cards(int d) const { return cards[static_cast<std::size_t>(d)]; }
    std::span<const Entry> Entries(int d) const {
        return {entries.data() + start[static_cast<std::size_t>(d)],
                entries.data() + start[static_cast<std::size_t>(d) + 1]};
    }
    std::uint32_t EntryIndex(int d) const { return start[static_cast<std::size_t>(d)]; }
    const std::vector<Entry>& AllEntries() const { return entries; }

    const std::vector<HoldType>& Leaves() const { return leaves; }
    ChartInt128 TotalWeight() const { return totalWeight; }
    // Sum over the classes of weight times best value.
    ChartInt128 OptimalTotal() const { return optimalTotal; }
    double OptimalReturn() const;
    // A sum of weight times value as a share of the amount bet.
    double ReturnOf(ChartInt128 weightedValue) const;

    // Keeps only the deal classes that pass (for small problems in checks).
    void KeepDeals(const std::function<bool(int d)>& keep);
    // Keeps only the holds whose base passes (the draw of five always stays).
    void KeepBases(const std::function<bool(std::uint32_t baseKey)>& keep);
    // The bases of the holds that are best somewhere.
    std::vector<std::uint32_t> BasesEverBest() const;

  private:
    void Build(const HoldAdvisor& advisor, int threads, const std::stop_token& stop = {});

    HoldVocabulary vocabulary;
    int bet = 5;
    std::int64_t scale = 1;
    std::vector<std::int64_t> weight;
    std::vector<std::int64_t> best;
    std::vector<std::array<int, 5>> cards;
    std::vector<std::uint32_t> start;  // Deals() + 1
    std::vector<Entry> entries;
    std::vector<HoldType> leaves;
    ChartInt128 totalWeight = 0;
    ChartInt128 optimalTotal = 0;
};

// Holds of one deal in the order a chart breaks ties between holds of one line: the higher
// cards, then fewer penalty cards, then an order of the cards held and thrown away that no
// renaming of the suits changes. `order` gets the 32 masks (over the deal's positions), first
// preferred; `types` are the holds' types by mask.
void TieOrder(const DealCards& deal, const std::array<HoldType, 32>& types,
              std::array<int, 32>& order);

}  // namespace vp
