#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace vp {

class Engine;

// One step of an input script: the one model of `vpoker script`, `screenshot --script` and the
// window's `play --input`. A script is a JSON list of steps, each an object with one key that
// says what it does (and maybe a "comment"):
//   {"screen": NAME}                               load a screen (as a first step: start there)
//   {"press": PATH | [x, y]}                       a tap on an element, or at a layout point
//   {"touch": PATH | [x, y]}  {"release": true}    the finger lands or slides; it lifts
//   {"choose": PATH, "option": TEXT | INDEX}      pick an option of a choice list
//   {"back": "press" | "hold" | "release"}
//   {"wait": SECONDS}  {"frames": N}
//   {"key": NAME}     a key: up, down, pageup, pagedown, home, end, enter or backspace (a list
//                     or text key); in the window any key by its SDL name, as the keyboard plays
//   {"wheel": NOTCHES}  {"type": TEXT}              a wheel turn; typed text
//   {"until": {...what expect takes...}, "seconds": S}   frames at their own pace until it holds
//   {"expect": {"element": PATH, "text": TEXT}}    the raw text, or the text without markup
//   {"expect": {"element": PATH, "visible": BOOL}}
//   {"expect": {"element": PATH, "interactable": BOOL}}
//   {"expect": {"screen": NAME}}
// and, where there is a window: {"screenshot": FILE} (the next frame as a PNG), {"quit": true}.
struct ScriptStep {
    enum class Kind {
        Screen,
        Press,
        Touch,
        Release,
        Choose,
        Back,
        Wait,
        Frames,
        Expect,
        Until,
        Wheel,
        Type,
        Key,
        Screenshot,
        Quit
    };
    Kind kind = Kind::Wait;
    std::string action;       // the step's key as written
    std::string description;  // for reports: the action and its argument
    std::string text;  // Screen, Press, Touch, Choose: the name or path; Back: how; Key: the key
                       // name; Type: the text; Screenshot: the file
    std::optional<Vec2> point;  // Press, Touch: a layout point instead of an element
    nlohmann::json option;      // Choose: the option's text or index
    nlohmann::json expect;      // Expect, Until: what to check (see CheckExpectation)
    double seconds = 0;         // Wait; Until: how long at the most (10 unless given)
    float notches = 0;          // Wheel
    int frames = 0;             // Frames

    // Whether the step needs a window (screenshots, quitting).
    bool NeedsWindow() const { return kind == Kind::Screenshot || kind == Kind::Quit; }
};

// Longest single wait and frame count a step may ask for (a typo must not hang a run).
inline constexpr double kMaxScriptWaitSeconds = 3600.0;
inline constexpr long long kMaxScriptFrames = 216000;
inline constexpr double kMaxScriptUntilSeconds = 600.0;

// The step, or nothing with what is wrong with it in problem (description is set either way).
std::optional<ScriptStep> ParseScriptStep(const nlohmann::json& step, std::string& problem,
                                          std::string& description);

// What is wrong with a whole script: not a list, nested too deep, or a step that does not read
// ("step 3: ..."); "" when nothing.
std::string ScriptProblem(const nlohmann::json& steps);

// An expectation checked against the engine's current screen: "" when it holds, else what was
// found instead.
std::string CheckExpectation(const Engine& engine, const nlohmann::json& what);

}  // namespace vp
