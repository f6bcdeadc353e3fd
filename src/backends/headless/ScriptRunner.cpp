/*
 * Plays a list of JSON steps on a headless driver and reports how each went and what is visible at
 * the end. Run makes sure a screen is loaded, then hands the steps one at a time to RunStep, which
 * parses a step, turns away what needs a window and calls the matching driver method. All steps
 * act on the same driver, so each starts from the state the one before it left, failed or not.
 * Format and ToJson render the finished report as text or JSON.
 */
#include "backends/headless/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/JsonExcerpt.h"
#include "engine/ScriptStep.h"

namespace vp {

namespace {

// Dumping as a JSON string escapes quotes and line breaks, so an element's text stays on one line.
// Invalid UTF-8 is replaced, where the default handler would throw.
std::string Quote(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

ScriptRunner::Report ScriptRunner::Run(const nlohmann::json& steps) {
    if (!steps.is_array()) throw std::invalid_argument("a script is a JSON list of steps");
    if (JsonDepth(steps) > kMaxJsonDepth)
        throw std::invalid_argument("a script nested deeper than " + std::to_string(kMaxJsonDepth) +
                                    " levels");
    Report report;
    // The order matters: looking up a missing key on a const JSON object is undefined, so
    // contains() comes before the read.
    const bool startsWithScreen = !steps.empty() && steps[0].is_object() &&
                                  steps[0].contains("screen") && steps[0]["screen"].is_string();
    if (!startsWithScreen) {
        const std::string& first = driver_.GetEngine().FirstScreen();
        driver_.LoadScreen(first);
        if (const Screen* s = driver_.GetEngine().CurrentScreen(); s && s->LoadFailed()) {
            // Index 0 marks the loading of the first screen, which is no step of the script; the
            // script's own steps count from 1. The steps still run after this failure, but the
            // report can no longer become ok.
            report.steps.push_back({0, "screen " + first, false, s->Problems().front()});
            report.ok = false;
        }
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        StepOutcome out = RunStep(steps[i]);
        out.index = i + 1;
        report.ok = report.ok && out.ok;
        report.steps.push_back(std::move(out));
    }
    report.screen = driver_.ScreenName();
    report.visible = VisibleElements();
    return report;
}

ScriptRunner::StepOutcome ScriptRunner::RunStep(const nlohmann::json& json) {
    StepOutcome out;
    // Fills in the shared outcome and returns it, so a failure keeps the description that the
    // parser has already written.
    auto fail = [&](std::string message) {
        out.ok = false;
        out.message = std::move(message);
        return out;
    };
    std::string problem;
    const std::optional<ScriptStep> step = ParseScriptStep(json, problem, out.description);
    if (!step) return fail(problem);
    if (step->NeedsWindow())
        return fail(std::string("\"")
                        .append(step->action)
                        .append("\" needs a window (vpoker play --input)"));
    if (step->point)
        return fail("a press at a point needs a window (vpoker play --input); name the element");
    using Kind = ScriptStep::Kind;
    // Starts out as ok. Steps whose driver call returns nothing, such as waits and typed text,
    // leave it so and pass the test after the switch.
    DriverResult r;
    switch (step->kind) {
        case Kind::Screen:
            driver_.LoadScreen(step->text);
            if (const Screen* s = driver_.GetEngine().CurrentScreen(); s && s->LoadFailed())
                return fail(s->Problems().front());
            break;
        case Kind::Press:
            r = driver_.Press(step->text);
            break;
        case Kind::Touch:
            r = driver_.Touch(step->text);
            break;
        case Kind::Choose:
            // A string picks the option by its text and a number by its index, through two
            // different overloads.
            r = step->option.is_string()
                    ? driver_.Choose(step->text, step->option.get<std::string>())
                    : driver_.Choose(step->text, step->option.get<int>());
            break;
        case Kind::Release:
            r = driver_.Release();
            break;
        case Kind::Back:
            if (step->text == "press") {
                driver_.BackPress();
            } else if (step->text == "hold") {
                driver_.BackHold();
            } else {
                driver_.BackRelease();
            }
            break;
        case Kind::Wait:
            driver_.Seconds(step->seconds);
            break;
        case Kind::Frames:
            driver_.Frames(step->frames);
            break;
        case Kind::Expect:
            // Looks once at the state as it stands, without stepping a frame; Until is the kind
            // that waits.
            if (std::string why = CheckExpectation(driver_.GetEngine(), step->expect); !why.empty())
                return fail(std::move(why));
            break;
        case Kind::Until: {
            // Work the game hands to a thread of its own (the returns of the library) ends in
            // real time: frames are stepped at their own pace until the expectation holds.
            const auto began = std::chrono::steady_clock::now();
            long long frames = 0;
            for (;;) {
                // Checked before the time limit and before any frame, so an expectation that
                // already holds passes with "(0 frames)", and even a limit of 0 seconds gets one
                // check.
                std::string why = CheckExpectation(driver_.GetEngine(), step->expect);
                if (why.empty()) {
                    out.description += " (" + std::to_string(frames) + " frames)";
                    return out;
                }
                // The limit is in real time, not engine time. With a step of 1/60 s, a limit of 2
                // s allows about 120 frames at most, and fewer when sleeping or stepping takes
                // longer.
                if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began)
                        .count() >= step->seconds)
                    return fail(why + " after " + std::to_string(frames) + " frames");
                std::this_thread::sleep_for(std::chrono::duration<double>(driver_.StepSeconds()));
                driver_.Frames(1);
                ++frames;
            }
        }
        case Kind::Wheel:
            driver_.Wheel(step->notches);
            break;
        case Kind::Type:
            driver_.Type(step->text);
            break;
        case Kind::Key: {
            vp::NavKey key{};
            // The parser may let through key names that only a window can handle; those end here
            // as a failed step.
            if (!HeadlessDriver::NavKeyFromName(step->text, key))
                return fail(
                    "\"key\" takes up, down, pageup, pagedown, home, end, enter or backspace "
                    "(other keys need a window: vpoker play --input)");
            driver_.NavKey(key);
            break;
        }
        // Nothing is done for these kinds here; the window test above is what reports them as
        // failed.
        case Kind::Screenshot:
        case Kind::Quit:
            break;
    }
    // The one place where a refusal by the driver becomes a failed step, so a new case that
    // returns a DriverResult only has to store it in r.
    if (!r) return fail(r.message);
    return out;
}

std::vector<ScriptRunner::VisibleElement> ScriptRunner::VisibleElements() const {
    std::vector<VisibleElement> out;
    const Engine& engine = driver_.GetEngine();
    engine.ForEachVisible([&](const Element& e) {
        if (e.Parent() == nullptr) return;  // the roots
        std::string path = e.Path();
        // Elements that belong to no screen get a prefix, which keeps them apart from an element
        // of the current screen with the same path.
        if (e.OwnerScreen() == nullptr) path = "(surviving)/" + path;
        std::string state;
        if (e.Kind() == ElementKind::Toggle) state = e.IsOn() ? "on" : "off";
        if (e.Kind() == ElementKind::ChoiceList) state = e.SelectedOption();
        out.push_back({std::move(path), std::string(KindName(e.Kind())), e.Text(), state});
    });
    return out;
}

// A failed step reads "step 2: <description>: FAILED: <message>". The screen, one line for each
// visible element and the overall result follow.
std::string ScriptRunner::Format(const Report& report) {
    std::string text;
    for (const StepOutcome& s : report.steps) {
        text += "step " + std::to_string(s.index) + ": " + s.description + ": " +
                (s.ok ? std::string("ok") : "FAILED: " + s.message) + "\n";
    }
    text += "screen: " + report.screen + "\n";
    for (const VisibleElement& v : report.visible) {
        text += "  " + v.path + " [" + v.kind;
        if (!v.state.empty()) text += ": " + v.state;
        text += "]";
        // An element without text gets no quotes at all, so an empty string is not printed as "".
        if (!v.text.empty()) text.append(" ").append(Quote(v.text));
        text += "\n";
    }
    text += report.ok ? "result: ok\n" : "result: FAILED\n";
    return text;
}

// Carries the same data as Format, but texts go in unquoted because the JSON writer escapes them
// itself.
nlohmann::json ScriptRunner::ToJson(const Report& report) {
    nlohmann::json steps = nlohmann::json::array();
    for (const StepOutcome& s : report.steps)
        steps.push_back(
            {{"index", s.index}, {"step", s.description}, {"ok", s.ok}, {"message", s.message}});
    nlohmann::json visible = nlohmann::json::array();
    for (const VisibleElement& v : report.visible)
        visible.push_back(
            {{"path", v.path}, {"kind", v.kind}, {"text", v.text}, {"state", v.state}});
    return {{"ok", report.ok}, {"steps", steps}, {"screen", report.screen}, {"visible", visible}};
}

}  // namespace vp
