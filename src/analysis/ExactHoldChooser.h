#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "analysis/HoldAdvisor.h"
#include "cards/Card.h"
#include "cards/Paytable.h"

namespace vp {

// The optimal hold for the deal on the table, for players that play every round exactly
// (autoplay's exact strategy):
//
//     ExactHoldChooser chooser;
//     std::array<bool, 5> held = chooser.ChooseHolds(dealt, paytable, betNumber);
//
// The first call for a paytable builds its tables (a fraction of a second); later calls for the
// same paytable and bet take about a microsecond. A paytable is recognised by its deck and
// rows, so a new object with the same table reuses the tables and a changed table gets new
// ones. Of holds of exactly equal value, the one that keeps fewer cards in the lower positions
// wins (the smaller mask), so a run is reproducible.
//
// One chooser serves one thread.
class ExactHoldChooser {
  public:
    explicit ExactHoldChooser(int threads = 0) : threads(threads) {}

    // true = hold the card at that position. Throws std::invalid_argument for a deal that is not
    // five different cards of the paytable's deck or a bet outside 1..5.
    std::array<bool, 5> ChooseHolds(const std::array<Card, 5>& dealt, const Paytable& paytable,
                                    int bet);
    // The advisor the chooser plays with for this paytable and bet.
    const HoldAdvisor& AdvisorFor(const Paytable& paytable, int bet);

  private:
    int threads;
    std::uint64_t fingerprint = 0;
    std::shared_ptr<const OutcomeTables> tables;
    std::array<std::unique_ptr<HoldAdvisor>, 5> advisors;  // by bet - 1
};

// A digest of a paytable's deck, rows and pays, the same for two objects with the same table.
std::uint64_t PaytableFingerprint(const Paytable& paytable);

}  // namespace vp
