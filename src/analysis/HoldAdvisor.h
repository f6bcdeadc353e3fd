#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "analysis/OutcomeTables.h"
#include "cards/Card.h"
#include "cards/Paytable.h"

namespace vp {

// The exact expected pay of every hold of a deal: the public entry point of the analysis for the
// game, the trainer and autoplay.
//
//     auto paytable = VariantCatalogue::Create("JACKS OR BETTER");
//     HoldAdvisor advisor(*paytable, 5);                 // builds the tables once (~0.1 s)
//     std::array<double, 32> ev = advisor.HoldValues(hand);  // hand: five Cards, dealt order
//     int hold = advisor.BestHold(hand);                 // bit i set = card i (position i) held
//
// Holds are masks: bit i (value 1 << i) set means the card at position i of the deal (0..4, the
// dealt order) is kept; 0 draws five, 31 stands pat. HoldValues(hand)[mask] is the expected pay
// in credits at the advisor's bet over every draw from the cards that remain (47, or 48 in a
// deck with a joker): exact, computed from integer counts.
//
// Position-dependent rows (CCSequentialRoyalFlush in "ACES AND EIGHTS", "JOKER POKER" and
// "DOUBLE JOKER POKER") are weighed for the given positions: a held card stays where it is, and
// the drawn cards fill the empty positions left to right in the order drawn, every order of the
// drawn cards being equally likely.
//
// Construction builds the variant's tables (every final hand classified once by HandDetector)
// and takes a fraction of a second; `threads` workers share that (0: all cores). After that the
// advisor is read-only: the const members allocate nothing and may be called from any number of
// threads at once. The paytable is only read during construction.
//
// Bad input (a card that is not in the variant's deck, a card twice, more wild codes than the
// deck has wild cards) throws std::invalid_argument.
class HoldAdvisor {
  public:
    HoldAdvisor(const Paytable& paytable, int bet, int threads = 1);
    // Another bet on tables already built for the same paytable.
    HoldAdvisor(std::shared_ptr<const OutcomeTables> tables, const Paytable& paytable, int bet,
                int threads = 1);

    int Bet() const { return pays.Bet(); }
    const DeckModel& Deck() const { return tables->Deck(); }
    const OutcomeTables& Tables() const { return *tables; }
    const std::shared_ptr<const OutcomeTables>& SharedTables() const { return tables; }
    const BetTables& Pays() const { return pays; }

    // Expected pay in credits of each of the 32 holds, indexed by hold mask.
    std::array<double, 32> HoldValues(const std::array<Card, 5>& hand) const;
    // The same from card codes in dealt order (0..51 for a natural card, 999 for a wild one, as
    // Card::Code() gives them).
    std::array<double, 32> HoldValues(const std::array<int, 5>& codes) const;

    // The hold with the largest expected pay; between holds of exactly equal value, the smaller
    // mask. Compared in exact integers.
    int BestHold(const std::array<Card, 5>& hand) const;
    int BestHold(const std::array<int, 5>& codes) const;

    // Exact values: ScaledHoldValues(...)[mask] / Denominator() is the expected pay in credits.
    // The argument is the deal as deck indices (DeckModel) in dealt order.
    std::array<std::int64_t, 32> ScaledHoldValues(const std::array<int, 5>& deckIndices) const;
    std::int64_t Denominator() const { return pays.Denominator(); }

    // Deck indices of five cards, or of five codes (a wild code takes the next wild card of the
    // deck not yet used: the rules cannot tell wild cards apart). False for bad input.
    bool IndicesOfCards(const std::array<Card, 5>& hand, std::array<int, 5>& indices) const;
    bool IndicesOfCodes(const std::array<int, 5>& codes, std::array<int, 5>& indices) const;

    // The largest value, ties to the smaller mask.
    static int BestOf(const std::array<std::int64_t, 32>& scaled);

  private:
    std::array<int, 5> CheckedIndices(const std::array<Card, 5>& hand) const;
    std::array<int, 5> CheckedIndices(const std::array<int, 5>& codes) const;
    std::array<double, 32> ToCredits(const std::array<std::int64_t, 32>& scaled) const;

    std::shared_ptr<const OutcomeTables> tables;
    BetTables pays;
};

}  // namespace vp
