#pragma once

#include <array>
#include <optional>

#include "analysis/ExactHoldChooser.h"
#include "cards/Card.h"
#include "cards/Paytable.h"

namespace vp {

// The exact values of a drawn hand, in credits at the bet: the hold made and the best one.
// Masks: bit i = card i of the deal kept.
struct HandValues {
    int heldMask = 0;
    int bestMask = 0;
    double heldEV = 0;
    double bestEV = 0;
    // The hold is worth less than the best, compared exactly (a tie is right).
    bool mistake = false;
};

// Where the history takes a hand's values from: the exact engine here, the coach's verdict
// where it has one for the hand.
class HandValueSource {
  public:
    virtual ~HandValueSource() = default;
    // None when the hand cannot be valued (its cards do not fit the paytable's deck).
    virtual std::optional<HandValues> ValuesOf(const Paytable& paytable, int bet,
                                               const std::array<Card, 5>& dealt, int heldMask) = 0;
};

// The exact engine: the first hand of a paytable builds its tables, every later one takes
// about a microsecond.
class ExactHandValues : public HandValueSource {
  public:
    std::optional<HandValues> ValuesOf(const Paytable& paytable, int bet,
                                       const std::array<Card, 5>& dealt, int heldMask) override;

  private:
    ExactHoldChooser chooser_;
};

}  // namespace vp
