/*
 * Reads key bindings from JSON and turns a bound key into a tap on an element. Load fetches the
 * text and logs the problems FromText collects; FromText judges the bindings one by one and keeps
 * the good ones. PressForKey then checks that a tap on the bound element could land before it
 * queues one. NavKeyForKey and IsReservedKey are fixed lookups that work without bindings.
 */
#include "backends/sdl/Keyboard.h"

#include <nlohmann/json.hpp>

#include "backends/sdl/AssetFiles.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JsonExcerpt.h"
#include "engine/Log.h"

namespace vp::sdl {

namespace {

// A keys file is a few lines; anything larger is not one.
constexpr std::size_t kMaxKeysFileBytes = 256u * 1024u;

// Fields that serve as notes in a keys file, accepted at the top level and inside a binding.
bool Ignored(const std::string& key) {
    return key == "comment" || key.starts_with("_") || key.starts_with("//");
}

}  // namespace

NavKey NavKeyForKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return NavKey::Up;
        case SDLK_DOWN:
            return NavKey::Down;
        case SDLK_PAGEUP:
            return NavKey::PageUp;
        case SDLK_PAGEDOWN:
            return NavKey::PageDown;
        case SDLK_HOME:
            return NavKey::Home;
        case SDLK_END:
            return NavKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return NavKey::Enter;
        case SDLK_BACKSPACE:
            return NavKey::Backspace;
        default:
            // Count stands for no navigation key.
            return NavKey::Count;
    }
}

bool IsReservedKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_F12;
}

KeyBindings KeyBindings::FromText(std::string_view text, const std::string& source,
                                  std::vector<std::string>& problems) {
    KeyBindings out;
    // With where set to "bindings[2]" the message reads source: bindings[2]: what; with an empty
    // where the middle part is left out.
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(source + ": " + (where.empty() ? "" : where + ": ") + what);
    };
    const std::optional<nlohmann::json> parsed = ParseConfigText(text, source, problems);
    if (!parsed) return out;
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        problem("", "a keys file holds one JSON object");
        return out;
    }
    // An unknown field at the top is reported but does not stop the reading, whereas one inside a
    // binding costs that binding.
    for (const auto& [key, value] : doc.items())
        if (key != "bindings" && !Ignored(key)) problem("", "unknown key \"" + key + "\"");
    const auto list = doc.find("bindings");
    if (list == doc.end() || !list->is_array()) {
        problem("bindings", "must be a list of bindings");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string where = "bindings[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            problem(where, "a binding must be an object, found " + JsonExcerpt(item));
            continue;
        }
        // Remembers an unknown field without leaving at once, so that a misspelt "element" is
        // reported both as unknown and as missing before the binding is dropped.
        bool sound = true;
        for (const auto& [key, value] : item.items()) {
            if (key != "keys" && key != "element" && key != "action" && !Ignored(key)) {
                problem(where, "unknown key \"" + key + "\"");
                sound = false;
            }
        }
        std::vector<std::string> elements;
        if (const auto element = item.find("element"); element != item.end()) {
            // A single name is read as a list of one.
            for (const auto& e : element->is_array() ? *element : nlohmann::json::array({*element}))
                if (e.is_string() && !e.get_ref<const std::string&>().empty())
                    elements.push_back(e.get<std::string>());
            // One bad entry spoils the list: ["A", 3, ""] collects 1 name out of 3, so the list is
            // cleared and reported below. An empty list ends up there too.
            if (elements.size() != (element->is_array() ? element->size() : 1)) elements.clear();
        }
        if (elements.empty()) {
            problem(where, "\"element\" must name an element, or be a list of names");
            continue;
        }
        const auto action = item.find("action");
        // A binding without an action is a tap.
        if (action != item.end() && *action != "tap") {
            problem(where, "\"action\" must be \"tap\", found " + JsonExcerpt(*action));
            continue;
        }
        const auto keys = item.find("keys");
        if (keys == item.end() || !keys->is_array() || keys->empty()) {
            problem(where, "\"keys\" must be a list of key names");
            continue;
        }
        if (!sound) continue;
        // A bad key name costs only itself. Each good one gets its own entry with the same
        // elements, so ["Space", "Return"] adds two. As For searches what is already in out,
        // repeats are caught within a binding as well as between bindings.
        for (const auto& name : *keys) {
            const SDL_Keycode code =
                name.is_string() ? SDL_GetKeyFromName(name.get_ref<const std::string&>().c_str())
                                 : SDLK_UNKNOWN;
            if (code == SDLK_UNKNOWN) {
                problem(where, "no key is called " + JsonExcerpt(name));
            } else if (IsReservedKey(code)) {
                problem(where, JsonExcerpt(name) + " is the window's own key; left out");
            } else if (out.For(code) != nullptr) {
                problem(where, JsonExcerpt(name) + " is bound twice; the first binding stays");
            } else {
                out.bindings_.push_back({code, elements});
            }
        }
    }
    return out;
}

KeyBindings KeyBindings::Load() {
    std::string file;
    const auto text =
        ReadConfigAsset("keys.json", kMaxKeysFileBytes, "the keyboard plays nothing", file);
    if (!text) return {};
    std::vector<std::string> problems;
    KeyBindings bindings = FromText(*text, file, problems);
    for (const std::string& p : problems) Log::Warning(p);
    return bindings;
}

const KeyBinding* KeyBindings::For(SDL_Keycode key) const {
    for (const KeyBinding& b : bindings_)
        if (b.key == key) return &b;
    return nullptr;
}

// The checks run from absent to hidden to not interactable to covered, and the first that fails
// gives the answer. Nothing is queued unless all of them pass.
std::string PressForKey(Engine& engine, const KeyBinding& binding) {
    if (binding.elements.empty()) return "no element on this key";
    // The first element shown; else the last, which says why it cannot be tapped.
    std::string name = binding.elements.back();
    for (const std::string& candidate : binding.elements) {
        if (const Element* e = engine.Find(candidate); e != nullptr && e->ActiveInHierarchy()) {
            name = candidate;
            break;
        }
    }
    Element* e = engine.Find(name);
    if (e == nullptr) return std::string("no ").append(name).append(" on this screen");
    if (!e->ActiveInHierarchy()) return std::string(name).append(" is hidden");
    const ElementKind k = e->Kind();
    // Other kinds of element are not asked whether they are interactable.
    if ((k == ElementKind::Button || k == ElementKind::Toggle || k == ElementKind::ChoiceList) &&
        !e->Interactable())
        return std::string(name).append(" is not interactable");
    // Tests the centre of the element. A hit on one of its descendants, such as a label inside a
    // button, or on one of its ancestors does not count as covered, and neither does hitting
    // nothing.
    const Element* hit = engine.HitTest(e->WorldRect().Center());
    if (hit != nullptr && !hit->IsChildOf(*e) && !e->IsChildOf(*hit))
        return std::string(name).append(" is covered by ").append(hit->Describe());
    Input::PointerDownOn(*e);
    Input::PointerUpOn(*e);
    return {};
}

}  // namespace vp::sdl
