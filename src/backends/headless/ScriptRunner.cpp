#include "backends/headless/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/JsonExcerpt.h"
#include "engine/RichText.h"

namespace vp {

namespace {

std::string Quote(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsCommentKey(const std::string& key) {
    return key == "comment" || key.starts_with("//");
}

// The one key of a step that says what it does.
std::string ActionOf(const nlohmann::json& step, std::string& problem) {
    std::string action;
    for (const auto& [key, value] : step.items()) {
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

}  // namespace

ScriptRunner::Report ScriptRunner::Run(const nlohmann::json& steps) {
    if (!steps.is_array()) throw std::invalid_argument("a script is a JSON list of steps");
    if (JsonDepth(steps) > kMaxJsonDepth)
        throw std::invalid_argument("a script nested deeper than " + std::to_string(kMaxJsonDepth) +
                                    " levels");
    Report report;
    const bool startsWithScreen = !steps.empty() && steps[0].is_object() &&
                                  steps[0].contains("screen") && steps[0]["screen"].is_string();
    if (!startsWithScreen) {
        const std::string& first = driver_.GetEngine().FirstScreen();
        driver_.LoadScreen(first);
        if (const Screen* s = driver_.GetEngine().CurrentScreen(); s && s->LoadFailed()) {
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

ScriptRunner::StepOutcome ScriptRunner::RunStep(const nlohmann::json& step) {
    StepOutcome out;
    out.description = JsonExcerpt(step);
    auto fail = [&](std::string message) {
        out.ok = false;
        out.message = std::move(message);
        return out;
    };
    if (!step.is_object()) return fail("a step is a JSON object, found " + JsonExcerpt(step));
    std::string problem;
    const std::string action = ActionOf(step, problem);
    if (action.empty()) return fail(problem);
    const nlohmann::json& arg = step[action];
    out.description = action + " " + (arg.is_string() ? arg.get<std::string>() : JsonExcerpt(arg));

    if (action == "screen") {
        if (!arg.is_string()) return fail("\"screen\" takes a screen name");
        driver_.LoadScreen(arg.get<std::string>());
        if (const Screen* s = driver_.GetEngine().CurrentScreen(); s && s->LoadFailed())
            return fail(s->Problems().front());
        return out;
    }
    if (action == "press" || action == "touch") {
        if (!arg.is_string()) return fail("\"" + action + "\" takes an element name or path");
        const DriverResult r = action == "press" ? driver_.Press(arg.get<std::string>())
                                                 : driver_.Touch(arg.get<std::string>());
        if (!r) return fail(r.message);
        return out;
    }
    if (action == "choose") {
        if (!arg.is_string()) return fail("\"choose\" takes the name or path of a choice list");
        const auto opt = step.find("option");
        DriverResult r;
        if (opt != step.end() && opt->is_string()) {
            r = driver_.Choose(arg.get<std::string>(), opt->get<std::string>());
        } else if (opt != step.end() && opt->is_number_integer()) {
            r = driver_.Choose(arg.get<std::string>(), opt->get<int>());
        } else {
            return fail("\"choose\" needs an \"option\": its text or its index");
        }
        if (!r) return fail(r.message);
        out.description += " " + JsonExcerpt(*opt);
        return out;
    }
    if (action == "release") {
        const DriverResult r = driver_.Release();
        if (!r) return fail(r.message);
        return out;
    }
    if (action == "back") {
        const std::string how = arg.is_string() ? arg.get<std::string>() : std::string();
        if (how == "press") {
            driver_.BackPress();
        } else if (how == "hold") {
            driver_.BackHold();
        } else if (how == "release") {
            driver_.BackRelease();
        } else {
            return fail("\"back\" takes \"press\", \"hold\" or \"release\"");
        }
        return out;
    }
    if (action == "key") {
        vp::NavKey key{};
        if (!arg.is_string() || !HeadlessDriver::NavKeyFromName(arg.get<std::string>(), key))
            return fail("\"key\" takes up, down, pageup, pagedown, home, end, enter or backspace");
        driver_.NavKey(key);
        return out;
    }
    if (action == "wheel") {
        if (!arg.is_number() || !std::isfinite(arg.get<double>()) ||
            std::fabs(arg.get<double>()) > 1000.0)
            return fail("\"wheel\" takes notches from -1000 to 1000");
        driver_.Wheel(static_cast<float>(arg.get<double>()));
        return out;
    }
    if (action == "type") {
        if (!arg.is_string()) return fail("\"type\" takes a text");
        driver_.Type(arg.get<std::string>());
        return out;
    }
    if (action == "wait") {
        if (!arg.is_number() || !std::isfinite(arg.get<double>()) || arg.get<double>() < 0.0 ||
            arg.get<double>() > kMaxWaitSeconds)
            return fail("\"wait\" takes seconds from 0 to " +
                        std::to_string(static_cast<int>(kMaxWaitSeconds)));
        driver_.Seconds(arg.get<double>());
        return out;
    }
    if (action == "frames") {
        if (!arg.is_number_integer() || arg.get<long long>() < 0 ||
            arg.get<long long>() > kMaxFrames)
            return fail("\"frames\" takes a whole number from 0 to " + std::to_string(kMaxFrames));
        driver_.Frames(static_cast<int>(arg.get<long long>()));
        return out;
    }
    if (action == "until") {
        // Work the game hands to a thread of its own (the returns of the library) ends in real
        // time: frames are stepped at their own pace until the expectation holds.
        if (!arg.is_object()) return fail("\"until\" takes what \"expect\" takes");
        const auto s = step.find("seconds");
        double limit = 10.0;
        if (s != step.end()) {
            if (!s->is_number() || !std::isfinite(s->get<double>()) || s->get<double>() < 0.0 ||
                s->get<double>() > kMaxUntilSeconds)
                return fail("\"seconds\" takes 0 to " +
                            std::to_string(static_cast<int>(kMaxUntilSeconds)));
            limit = s->get<double>();
        }
        const auto began = std::chrono::steady_clock::now();
        long long frames = 0;
        for (;;) {
            StepOutcome check = Expect(arg, out);
            if (check.ok) {
                check.description += " (" + std::to_string(frames) + " frames)";
                return check;
            }
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >=
                limit)
                return fail(check.message + " after " + std::to_string(frames) + " frames");
            std::this_thread::sleep_for(std::chrono::duration<double>(driver_.StepSeconds()));
            driver_.Frames(1);
            ++frames;
        }
    }
    if (action == "expect") {
        if (!arg.is_object()) return fail("\"expect\" takes an object");
        return Expect(arg, out);
    }
    return fail("unknown step \"" + action + "\"");
}

ScriptRunner::StepOutcome ScriptRunner::Expect(const nlohmann::json& what, StepOutcome out) {
    auto fail = [&](std::string message) {
        out.ok = false;
        out.message = std::move(message);
        return out;
    };
    if (const auto it = what.find("screen"); it != what.end()) {
        if (!it->is_string()) return fail("\"screen\" takes a screen name");
        if (driver_.ScreenName() != it->get<std::string>())
            return fail("screen is " + Quote(driver_.ScreenName()) + ", expected " +
                        JsonExcerpt(*it));
        if (what.size() > 1) return fail("expect a screen or an element, not both");
        return out;
    }
    const auto el = what.find("element");
    if (el == what.end() || !el->is_string())
        return fail("\"expect\" needs \"element\" (a name or path) or \"screen\"");
    const std::string path = el->get<std::string>();
    const Element* e = driver_.Find(path);
    if (e == nullptr)
        return fail("no element " + Quote(path) + " on screen " + Quote(driver_.ScreenName()));
    bool checked = false;
    for (const auto& [key, value] : what.items()) {
        if (key == "element" || IsCommentKey(key)) continue;
        checked = true;
        if (key == "text") {
            if (!value.is_string()) return fail("\"text\" takes a text");
            const std::string want = value.get<std::string>();
            if (e->Text() != want && RichText::Strip(e->Text()) != want)
                return fail(path + " reads " + Quote(e->Text()) + ", expected " +
                            JsonExcerpt(value));
        } else if (key == "visible" || key == "interactable") {
            if (!value.is_boolean()) return fail("\"" + key + "\" takes true or false");
            const bool have = key == "visible" ? e->ActiveInHierarchy() : e->Interactable();
            if (have != value.get<bool>())
                return fail(path + " is " + (have ? "" : "not ") + key + ", expected " +
                            (value.get<bool>() ? "" : "not ") + key);
        } else {
            return fail("cannot expect \"" + key + "\" (text, visible or interactable)");
        }
    }
    if (!checked) return fail("nothing to expect of " + Quote(path));
    return out;
}

std::vector<ScriptRunner::VisibleElement> ScriptRunner::VisibleElements() const {
    std::vector<VisibleElement> out;
    const Engine& engine = driver_.GetEngine();
    engine.ForEachVisible([&](const Element& e) {
        if (e.Parent() == nullptr) return;  // the roots
        std::string path = e.Path();
        if (e.OwnerScreen() == nullptr) path = "(surviving)/" + path;
        std::string state;
        if (e.Kind() == ElementKind::Toggle) state = e.IsOn() ? "on" : "off";
        if (e.Kind() == ElementKind::ChoiceList) state = e.SelectedOption();
        out.push_back({std::move(path), std::string(KindName(e.Kind())), e.Text(), state});
    });
    return out;
}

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
        if (!v.text.empty()) text += " " + Quote(v.text);
        text += "\n";
    }
    text += report.ok ? "result: ok\n" : "result: FAILED\n";
    return text;
}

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
