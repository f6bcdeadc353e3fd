#include "analysis/ExactHoldChooser.h"
#include "app/HoldStrategy.h"

namespace vp {

namespace {

// Holds what has the largest exact expected pay over every draw. The first round of a
// variant builds its tables (a fraction of a second); every later round takes a microsecond.
class ExactHold : public HoldStrategy {
  public:
    std::array<bool, 5> ChooseHolds(const HoldSituation& situation) override {
        return chooser.ChooseHolds(situation.dealt, situation.paytable, situation.betNumber);
    }

  private:
    ExactHoldChooser chooser;
};

}  // namespace

VP_REGISTER_HOLD_STRATEGY("exact", "hold what has the largest exact expected pay", ExactHold);

}  // namespace vp
