#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/DealClasses.h"
#include "analysis/DeckModel.h"
#include "cards/Paytable.h"

namespace vp {

// True for the combinations whose rule reads the dealt order of the cards (handRaw):
// CCSequentialRoyalFlush. Every other rule reads only the sorted arrays.
bool IsPositionDependent(const CardCombination& cc);

// A final hand whose row depends on the order of its five cards: dealt in ascending card order
// (its cards at positions 1..5 from the lowest index up) it takes orderedRow; in any other order
// otherRow. With CCSequentialRoyalFlush these are the natural royal flushes, Ten..Ace in
// positions 1..5.
struct OrderedOutcome {
    std::array<int, 5> cards{};  // ascending deck indices; cards[p] belongs at position p
    std::uint64_t mask = 0;      // the same as a bit set
    int orderedSlot = 0;
    int otherSlot = 0;

    // The position (0..4) a card of this hand has when the hand is in order.
    int PlaceOf(int card) const {
        int place = 0;
        while (place < 4 && cards[static_cast<std::size_t>(place)] != card) ++place;
        return place;
    }
};

// The outcome tables of one paytable, bet-independent. Every 5-card hand of the paytable's deck
// is classified once by HandDetector (the game's own evaluator) into a slot: the index of its
// first matching row, or Slots() - 1 for no win. Then, for every subset G of 0..4 cards, the
// number of 5-card hands containing G that take each slot, kept in flat arrays indexed by the
// colex rank of G (Combinatorics.h). Built with `threads` workers (0: all cores).
class OutcomeTables {
  public:
    // BySuitClasses asks the detector once per suit class of hands (134,459 for 52 cards) and
    // gives the answer to the whole class; EveryHand asks it for every hand, for checks.
    enum class Classification { BySuitClasses, EveryHand };
    OutcomeTables(const Paytable& paytable, int threads,
                  Classification classification = Classification::BySuitClasses);

    const DeckModel& Deck() const { return deck; }
    int Rows() const { return rows; }
    int Slots() const { return rows + 1; }
    int NothingSlot() const { return rows; }
    const std::vector<std::string>& RowClassNames() const { return classNames; }

    // The slot of the 5-card hand of this colex rank, as dealt in any order that is not
    // ascending (the order that counts for all but the OrderedOutcome hands).
    int FinalSlot(std::int64_t rank) const { return finalSlot[static_cast<std::size_t>(rank)]; }
    // Adds sign times the slot counts of the k-card subset of this rank (k = 0..5) to acc.
    void AddCounts(int k, std::int64_t rank, std::int64_t sign, std::int64_t* acc) const;
    // The count of one slot for the k-card subset (k = 0..4).
    std::int64_t Count(int k, std::int64_t rank, int slot) const;

    const std::vector<OrderedOutcome>& Ordered() const { return ordered; }
    // The deals of the deck up to suit symmetry, each with the number of deals it stands for.
    const std::vector<DealClass>& DealClasses() const { return dealClasses; }
    bool PositionDependent() const { return positionDependent; }

  private:
    void ClassifyBySuitClasses(const Paytable& paytable, int threads);
    void ClassifyEveryHand(const Paytable& paytable, int threads);

    DeckModel deck;
    int rows = 0;
    bool positionDependent = false;
    std::vector<std::string> classNames;
    std::vector<std::uint8_t> finalSlot;  // C(n, 5)
    std::vector<std::uint8_t> count4;     // C(n, 4) x Slots()
    std::vector<std::uint16_t> count3;    // C(n, 3) x Slots()
    std::vector<std::uint16_t> count2;    // C(n, 2) x Slots()
    std::vector<std::uint32_t> count1;    // C(n, 1) x Slots()
    std::vector<std::uint32_t> count0;    // 1 x Slots()
    std::vector<OrderedOutcome> ordered;
    std::vector<DealClass> dealClasses;
};

// The pay side of the tables for one bet: per subset, the total pay in credits of the 5-card
// hands that contain it, and the factors that put every hold of a deal on one integer scale.
//
// A deal leaves n = 47 cards (48 with a joker). A hold that draws j cards has C(n, j) equally
// likely draws; L = lcm(C(n, 0), .., C(n, 5)) makes the expected pay of every hold an integer
// multiple of 1 / (L * Unit()): ScaledValue = EV * L * Unit(), where Unit() is 120 (= 5!) for a
// position-dependent paytable, whose order terms divide by j!, and 1 otherwise.
class BetTables {
  public:
    // `threads` workers share the building (0: all cores).
    BetTables(const OutcomeTables& tables, const Paytable& paytable, int bet, int threads = 1);

    const OutcomeTables& Tables() const { return *tables; }
    int Bet() const { return bet; }
    std::int64_t Pay(int slot) const { return pays[static_cast<std::size_t>(slot)]; }
    int RemainingCards() const { return remaining; }
    std::int64_t Lcm() const { return lcm; }
    std::int64_t Unit() const { return unit; }
    // L / C(n, j), and Unit() / j!, for j = 0..5 cards drawn.
    std::int64_t HoldFactor(int drawn) const { return holdFactor[static_cast<std::size_t>(drawn)]; }
    std::int64_t OrderFactor(int drawn) const {
        return orderFactor[static_cast<std::size_t>(drawn)];
    }
    // EV * Denominator() = ScaledValue.
    std::int64_t Denominator() const { return lcm * unit; }
    // Seq pay minus other pay of an ordered hand.
    std::int64_t OrderedGain(const OrderedOutcome& o) const {
        return Pay(o.orderedSlot) - Pay(o.otherSlot);
    }

    // The colex ranks of the 32 subsets of five ascending deck indices (bit i = card i).
    static void SubsetRanks(const int* sorted, std::int64_t* rank);
    // For five ascending deck indices with their subset ranks: the total pay in credits over
    // every draw of each hold, counting every final hand as dealt out of order (the order
    // terms come on top, see OrderedOutcome).
    void HoldPayTotals(const std::int64_t* rank, std::int64_t* total) const;

  private:
    const OutcomeTables* tables;
    int bet;
    int remaining;
    std::int64_t lcm = 1;
    std::int64_t unit = 1;
    std::array<std::int64_t, 6> holdFactor{};
    std::array<std::int64_t, 6> orderFactor{};
    std::vector<std::int64_t> pays;                   // per slot
    std::array<std::vector<std::int64_t>, 5> paySum;  // per subset size 0..4, by colex rank
};

}  // namespace vp
