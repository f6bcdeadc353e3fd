#pragma once

#include <array>
#include <string_view>

namespace vp {

// The coach as the player set it in the options: off, a panel after every draw, or that panel
// and a warning before a draw that costs more than the threshold.
enum class CoachMode { Off = 0, AfterTheDraw = 1, WarnBeforeTheDraw = 2 };

struct CoachOptions {
    CoachMode mode = CoachMode::Off;
    int threshold = 0;  // index into kCoachThresholds

    // From the store ("CoachMode", "CoachWarnThreshold"); a stored number out of range reads
    // as the default (off, any mistake).
    static CoachOptions Load();
    void Save() const;

    // A hold that loses more than this many credits is warned of; any mistake at all for 0.
    double ThresholdCredits() const;
    bool On() const { return mode != CoachMode::Off; }
    bool Warns() const { return mode == CoachMode::WarnBeforeTheDraw; }
};

// The thresholds in credits, in the stored order (the choice list in the options names them).
inline constexpr std::array<double, 3> kCoachThresholds = {0.0, 0.1, 1.0};

}  // namespace vp
