/*
 * Turns the JSON steps of an input script into ScriptStep values and checks expectations against
 * the engine's current screen. ParseScriptStep first settles which key of the object is the
 * action, then checks that key's argument and fills the fields its kind needs. ScriptProblem runs
 * the same parser over a whole list and keeps only the first complaint. The parser asks no more of
 * an expectation than that it is an object; what it contains is judged later, when
 * CheckExpectation runs.
 */
#include "engine/ScriptStep.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/JsonExcerpt.h"
#include "engine/RichText.h"

namespace vp {

namespace {

// Dumping as JSON adds the quotes and escapes. The replace handler matters: by default dump throws
// on invalid UTF-8, and a report about an odd text would then end in an exception.
std::string Quote(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsCommentKey(const std::string& key) {
    return key == "comment" || key.starts_with("//");
}

// The one key of a step that says what it does.
std::string ActionOf(const nlohmann::json& step, std::string& problem) {
    // An empty result always comes with problem filled in, which ParseScriptStep relies on when it
    // returns without a message of its own.
    std::string action;
    for (const auto& [key, value] : step.items()) {
        // The two helper keys are passed over only beside the action they belong to. {"option": 2}
        // alone therefore yields the action "option", refused later as unknown, and {"wait": 1,
        // "seconds": 2} counts as two actions.
        if (IsCommentKey(key) || (key == "option" && step.contains("choose")) ||
            (key == "seconds" && step.contains("until")))
            continue;
        if (!action.empty()) {
            problem = "a step does one thing; found both \"" + action + "\" and \"" + key + "\"";
            return {};
        }
        action = key;
    }
    if (action.empty()) problem = "the step says nothing to do";
    return action;
}

std::optional<Vec2> PointOf(const nlohmann::json& v) {
    // The size is tested before the elements are read, since indexing a const JSON array past its
    // end is undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return std::nullopt;
    const float x = v[0].get<float>(), y = v[1].get<float>();
    // Tested after narrowing to float, so that a number such as 1e39, finite as a double but
    // infinite as a float, is refused too.
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Vec2{x, y};
}

}  // namespace

std::optional<ScriptStep> ParseScriptStep(const nlohmann::json& step, std::string& problem,
                                          std::string& description) {
    // Set before any check so that a failed step can be reported as well; once the action is
    // known, the shorter form "action argument" replaces it.
    description = JsonExcerpt(step);
    auto fail = [&](std::string message) -> std::optional<ScriptStep> {
        problem = std::move(message);
        return std::nullopt;
    };
    if (!step.is_object()) return fail("a step is a JSON object, found " + JsonExcerpt(step));
    // Needs the object check above: items() on a list would hand out its indices as keys.
    const std::string action = ActionOf(step, problem);
    if (action.empty()) return std::nullopt;
    const nlohmann::json& arg = step[action];
    description = action + " " + (arg.is_string() ? arg.get<std::string>() : JsonExcerpt(arg));

    ScriptStep s;
    s.action = action;
    // Copied for whichever action has a string argument. The branches that test s.text below thus
    // refuse a non-string and an empty string alike.
    if (arg.is_string()) s.text = arg.get<std::string>();
    using Kind = ScriptStep::Kind;
    if (action == "screen") {
        if (!arg.is_string()) return fail("\"screen\" takes a screen name");
        s.kind = Kind::Screen;
    } else if (action == "press" || action == "touch") {
        s.kind = action == "press" ? Kind::Press : Kind::Touch;
        // Stays empty for a string, so an accepted step has either a name in text or a point, not
        // both.
        s.point = PointOf(arg);
        if (!arg.is_string() && !s.point)
            return fail("\"" + action + "\" takes an element name or path, or a point [x, y]");
    } else if (action == "choose") {
        if (!arg.is_string()) return fail("\"choose\" takes the name or path of a choice list");
        const auto opt = step.find("option");
        // An index must be a JSON integer, so 1.5 is refused. Whether the list has such an option
        // is not decided here.
        if (opt == step.end() || !(opt->is_string() || opt->is_number_integer()))
            return fail("\"choose\" needs an \"option\": its text or its index");
        s.kind = Kind::Choose;
        s.option = *opt;
        description += " " + JsonExcerpt(*opt);
    } else if (action == "release") {
        s.kind = Kind::Release;
    } else if (action == "back") {
        if (s.text != "press" && s.text != "hold" && s.text != "release")
            return fail("\"back\" takes \"press\", \"hold\" or \"release\"");
        s.kind = Kind::Back;
    } else if (action == "wait") {
        // is_number() has to come first, because get<double>() throws on a string or an object.
        // Both limits are included: 3600 passes, 3600.5 does not.
        if (!arg.is_number() || !std::isfinite(arg.get<double>()) || arg.get<double>() < 0.0 ||
            arg.get<double>() > kMaxScriptWaitSeconds)
            return fail("\"wait\" takes seconds from 0 to " +
                        std::to_string(static_cast<int>(kMaxScriptWaitSeconds)));
        s.kind = Kind::Wait;
        s.seconds = arg.get<double>();
    } else if (action == "frames") {
        // The range is checked as long long, before the narrowing to int. 3.0 is refused as a
        // floating-point number, and an unsigned value too big for long long turns negative and
        // fails the test against 0.
        if (!arg.is_number_integer() || arg.get<long long>() < 0 ||
            arg.get<long long>() > kMaxScriptFrames)
            return fail("\"frames\" takes a whole number from 0 to " +
                        std::to_string(kMaxScriptFrames));
        s.kind = Kind::Frames;
        s.frames = static_cast<int>(arg.get<long long>());
    } else if (action == "expect") {
        if (!arg.is_object()) return fail("\"expect\" takes an object");
        s.kind = Kind::Expect;
        s.expect = arg;
    } else if (action == "until") {
        if (!arg.is_object()) return fail("\"until\" takes what \"expect\" takes");
        s.kind = Kind::Until;
        s.expect = arg;
        // The limit when the step gives none; a "seconds" key that passes the check below replaces
        // it.
        s.seconds = 10.0;
        if (const auto limit = step.find("seconds"); limit != step.end()) {
            if (!limit->is_number() || !std::isfinite(limit->get<double>()) ||
                limit->get<double>() < 0.0 || limit->get<double>() > kMaxScriptUntilSeconds)
                return fail("\"seconds\" takes 0 to " +
                            std::to_string(static_cast<int>(kMaxScriptUntilSeconds)));
            s.seconds = limit->get<double>();
        }
    } else if (action == "wheel") {
        if (!arg.is_number() || !std::isfinite(arg.get<double>()) ||
            std::fabs(arg.get<double>()) > 1000.0)
            return fail("\"wheel\" takes notches from -1000 to 1000");
        s.kind = Kind::Wheel;
        s.notches = static_cast<float>(arg.get<double>());
    } else if (action == "type") {
        // Unlike "key" and "screenshot", an empty string is accepted here.
        if (!arg.is_string()) return fail("\"type\" takes a text");
        s.kind = Kind::Type;
    } else if (action == "key") {
        if (s.text.empty())
            return fail("\"key\" takes a key name such as \"space\", \"1\" or \"m\"");
        s.kind = Kind::Key;
    } else if (action == "screenshot") {
        if (s.text.empty()) return fail("\"screenshot\" takes a file name");
        s.kind = Kind::Screenshot;
    } else if (action == "quit") {
        s.kind = Kind::Quit;
    } else {
        return fail("unknown step \"" + action + "\"");
    }
    return s;
}

std::string ScriptProblem(const nlohmann::json& steps) {
    if (!steps.is_array()) return "a script is a JSON list of steps";
    // Must stay ahead of the loop: parsing copies expectations, and copying nested JSON recurses
    // once per level.
    if (JsonDepth(steps) > kMaxJsonDepth)
        return "a script nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string problem, description;
        // Stops at the first step that does not read and counts from 1, so a fault in steps[2] is
        // reported as "step 3: ...".
        if (!ParseScriptStep(steps[i], problem, description))
            return "step " + std::to_string(i + 1) + ": " + problem;
    }
    return {};
}

std::string CheckExpectation(const Engine& engine, const nlohmann::json& what) {
    const std::string screen = engine.CurrentScreenName();
    if (const auto it = what.find("screen"); it != what.end()) {
        if (!it->is_string()) return "\"screen\" takes a screen name";
        if (screen != it->get<std::string>())
            return "screen is " + Quote(screen) + ", expected " + JsonExcerpt(*it);
        if (what.size() > 1) return "expect a screen or an element, not both";
        return {};
    }
    const auto el = what.find("element");
    if (el == what.end() || !el->is_string())
        return "\"expect\" needs \"element\" (a name or path) or \"screen\"";
    const std::string path = el->get<std::string>();
    const Element* e = engine.Find(path);
    // An element that is not found fails whatever was expected of it, even "visible": false; to
    // pass that, it must exist and be inactive.
    if (e == nullptr) return "no element " + Quote(path) + " on screen " + Quote(screen);
    // Without this, {"element": "Pot"} with nothing to compare would pass as if something had been
    // checked.
    bool checked = false;
    for (const auto& [key, value] : what.items()) {
        if (key == "element" || IsCommentKey(key)) continue;
        checked = true;
        if (key == "text") {
            if (!value.is_string()) return "\"text\" takes a text";
            const std::string want = value.get<std::string>();
            // Either form will do, so a script can ignore the markup or insist on it by writing it
            // out.
            if (e->Text() != want && RichText::Strip(e->Text()) != want)
                return path + " reads " + Quote(e->Text()) + ", expected " + JsonExcerpt(value);
        } else if (key == "visible" || key == "interactable") {
            if (!value.is_boolean()) return "\"" + key + "\" takes true or false";
            const bool have = key == "visible" ? e->ActiveInHierarchy() : e->Interactable();
            // With have false and true wanted, the report for "Fold" reads "Fold is not visible,
            // expected visible".
            if (have != value.get<bool>())
                return path + " is " + (have ? "" : "not ") + key + ", expected " +
                       (value.get<bool>() ? "" : "not ") + key;
        } else {
            return "cannot expect \"" + key + "\" (text, visible or interactable)";
        }
    }
    if (!checked) return "nothing to expect of " + Quote(path);
    return {};
}

}  // namespace vp
