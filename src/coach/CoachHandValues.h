#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/DealValuer.h"
#include "cards/Card.h"
#include "cards/Paytable.h"
#include "coach/CoachJudgement.h"
#include "coach/CoachTables.h"
#include "history/HandValues.h"

namespace vp {

// The exact values the history keeps with each hand, from what the table works them out with
// once: the coach's values of the deal on the table when it has made them; else the table's
// tables, built in the background when the table opens; and while those are still being built,
// the deal alone counted directly (DealValuer: a few milliseconds for the first deal, a fraction
// of one after), so that a payout never waits for the tables. All three give the same numbers
// to the last unit.
class CoachHandValues : public HandValueSource {
  public:
    // What the table has at the moment of a payout; either may be null.
    struct Sources {
        // The coach's values of this very deal at this bet.
        const CoachHoldValues* dealValues = nullptr;
        // The table's tables (those of another paytable are passed over).
        CoachTables* tables = nullptr;
    };
    using Find = std::function<Sources(const std::array<Card, 5>& dealt, int bet)>;

    explicit CoachHandValues(Find find) : find_(std::move(find)) {}

    std::optional<HandValues> ValuesOf(const Paytable& paytable, int bet,
                                       const std::array<Card, 5>& dealt, int heldMask) override;

    // The history's values from the 32 exact values of the deal.
    static HandValues FromValues(const CoachHoldValues& values, int heldMask);

  private:
    std::optional<CoachHoldValues> Direct(const Paytable& paytable, int bet,
                                          const std::array<Card, 5>& dealt);

    Find find_;
    // The direct valuer of the last paytable and bet it was asked for.
    std::uint64_t directFingerprint_ = 0;
    std::unique_ptr<DealValuer> direct_;
};

}  // namespace vp
