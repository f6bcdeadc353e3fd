#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/ScriptStep.h"

namespace vp {

// Plays a script (engine/ScriptStep.h: the steps of `vpoker script`) on a headless driver. The
// steps that need a window (screenshots, quitting, presses at a point, keys other than the
// list and text keys) are reported as failed. Steps go on after a failed one, so that one run
// reports every problem.
class ScriptRunner {
  public:
    struct StepOutcome {
        std::size_t index = 0;  // from 1
        std::string description;
        bool ok = true;
        std::string message;
    };
    struct VisibleElement {
        std::string path;
        std::string kind;
        std::string text;
        std::string state;  // a toggle's "on" / "off", a choice list's option; else ""
    };
    struct Report {
        std::vector<StepOutcome> steps;
        std::string screen;
        std::vector<VisibleElement> visible;
        bool ok = true;
    };

    explicit ScriptRunner(HeadlessDriver& driver) : driver_(driver) {}

    // Runs the steps from the engine's first screen, or from the screen a first {"screen"}
    // step names. Throws std::invalid_argument when the document is not a list of steps.
    Report Run(const nlohmann::json& steps);

    // Every visible element of the current screen and the surviving objects, drawing order.
    std::vector<VisibleElement> VisibleElements() const;

    static std::string Format(const Report& report);
    static nlohmann::json ToJson(const Report& report);

    // Longest single wait and frame count a step may ask for (a typo must not hang a run).
    static constexpr double kMaxWaitSeconds = kMaxScriptWaitSeconds;
    static constexpr long long kMaxFrames = kMaxScriptFrames;
    static constexpr double kMaxUntilSeconds = kMaxScriptUntilSeconds;

  private:
    StepOutcome RunStep(const nlohmann::json& step);

    HeadlessDriver& driver_;
};

}  // namespace vp
