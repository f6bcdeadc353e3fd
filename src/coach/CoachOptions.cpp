/*
 * Loads and saves the coach's mode and warning threshold, testing each stored number by itself so
 * that a bad one leaves its own default and does not disturb the other.
 */
#include "coach/CoachOptions.h"

#include "Halyard/PrefKeys.h"

namespace vp {

CoachOptions CoachOptions::Load() {
    CoachOptions o;
    const int mode = PrefKeys::CoachMode.Get();
    if (mode >= 0 && mode <= 2) o.mode = static_cast<CoachMode>(mode);
    const int threshold = PrefKeys::CoachWarnThreshold.Get();
    if (threshold >= 0 && threshold < static_cast<int>(kCoachThresholds.size()))
        o.threshold = threshold;
    return o;
}

void CoachOptions::Save() const {
    PrefKeys::CoachMode.Set(static_cast<int>(mode));
    PrefKeys::CoachWarnThreshold.Set(threshold);
}

double CoachOptions::ThresholdCredits() const {
    // The index must be 0..2, as Load ensures; 1 gives 0.1 credits.
    return kCoachThresholds[static_cast<std::size_t>(threshold)];
}

}  // namespace vp
