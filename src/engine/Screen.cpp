/*
 * Turns screen documents in JSON into trees of elements and keeps the templates a screen defines.
 * Load checks the name and the file, LoadText parses the text, and LoadJson lets a Builder walk
 * the document. What makes the document unusable as a whole gives a screen that shows the error
 * message, while a mistake inside it is logged, added to the screen's problems and passed over, so
 * the caller gets a Screen in both cases. Templates are built before elements, and an element can
 * copy only templates that are already there.
 */
#include "engine/Screen.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/SmallFile.h"
#include "engine/AssetDirectories.h"
#include "engine/Component.h"
#include "engine/EngineContext.h"
#include "engine/JsonExcerpt.h"
#include "engine/Log.h"

namespace vp {

Screen::Screen(std::string name, std::string sourcePath)
    : name_(std::move(name)),
      sourcePath_(std::move(sourcePath)),
      root_(std::make_unique<Element>(name_)) {
    // The root's anchors lie on the parent's corners and its size adds nothing to them, so it
    // covers the whole area it is laid out in.
    root_->rect.anchorMin = {0.0f, 0.0f};
    root_->rect.anchorMax = {1.0f, 1.0f};
    root_->rect.sizeDelta = {0.0f, 0.0f};
    // The root is given this object's address, so a Screen has to stay where it was built; the
    // loaders here create it on the heap and pass on only the pointer.
    root_->SetOwnerScreen(this);
}

Screen::~Screen() = default;

// The pointers are in order of first definition. The screen keeps ownership, so they end with the
// screen, or earlier when AddTemplate replaces a template of the same name.
std::vector<const Element*> Screen::Templates() const {
    std::vector<const Element*> out;
    for (const auto& [name, templ] : templates_) out.push_back(templ.get());
    return out;
}

const Element* Screen::FindTemplate(std::string_view name) const {
    for (const auto& [n, t] : templates_)
        if (n == name) return t.get();
    return nullptr;
}

// For callers that cannot go on without the template: a missing one throws, where FindTemplate
// returns nullptr.
const Element& Screen::GetTemplate(std::string_view name) const {
    if (const Element* t = FindTemplate(name)) return *t;
    throw std::runtime_error("template '" + std::string(name) + "' not found in screen '" + name_ +
                             "'");
}

// Keeps names unique. A second template of the same name takes the slot of the first, so the order
// stays and the old one is destroyed; pointers to it from FindTemplate or Templates no longer
// hold. Elements already copied from it are separate objects and stay.
void Screen::AddTemplate(std::string name, std::unique_ptr<Element> templ) {
    for (auto& [n, t] : templates_) {
        if (n == name) {
            t = std::move(templ);
            return;
        }
    }
    templates_.emplace_back(std::move(name), std::move(templ));
}

// --- loading ---

namespace {

// A type of its own, so that the engine context can keep this value under it.
struct ScreenDirectory {
    std::filesystem::path dir;
};
// Returns a reference into the current engine context, which SetDirectory writes through. The
// override therefore belongs to that context and not to the whole process. An empty path means
// that none is set.
std::filesystem::path& DirectoryOverride() {
    return EngineContext::Current().Get<ScreenDirectory>().dir;
}

// Files larger than this are not screens; reading them would only waste memory.
constexpr std::size_t kMaxScreenFileBytes = 16u * 1024u * 1024u;
// Deeper nesting than this is a broken file, not a layout.
constexpr int kMaxDepth = 64;

// Only ASCII letters, digits, '_' and '-' pass, at most 64 of them. As '/', '\' and '.' do not, a
// name that passes always stands for a file directly in the screen directory: "main-menu" is fine,
// "../main" is not.
bool ValidScreenName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                        (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}

// Stands in for a screen that could not be loaded. The message goes three ways: to the log, onto
// the screen as text, and into the problem list. MarkLoadFailed sets such a screen apart from one
// that loaded with mere problems.
std::unique_ptr<Screen> ErrorScreen(std::string_view name, const std::string& sourcePath,
                                    const std::string& message) {
    Log::Error(message);
    auto screen = std::make_unique<Screen>(std::string(name), sourcePath);
    Element& e = screen->Root().CreateChild("ScreenError", ElementKind::Text);
    e.rect.anchorMin = {0.0f, 0.0f};
    e.rect.anchorMax = {1.0f, 1.0f};
    // The anchors span the root, so a negative size makes the text area 40 units narrower and
    // lower than the root.
    e.rect.sizeDelta = {-40.0f, -40.0f};
    e.SetText(message);
    e.SetColor(Color{1.0f, 0.35f, 0.35f, 1.0f});
    e.SetFontSize(24.0f);
    screen->AddProblem(message);
    screen->MarkLoadFailed();
    return screen;
}

struct AnchorPreset {
    std::string_view name;
    Vec2 min;
    Vec2 max;
};

// Anchors are fractions of the parent with y growing upwards, so "top" has y = 1. Where min and
// max are equal the element hangs on a point or line; where they differ it stretches along that
// axis. "stretchTop" goes from x 0 to 1 at y 1: full width, along the upper edge. "fill" means the
// same as "stretch".
constexpr std::array<AnchorPreset, 17> kPresets{{
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1.0f}, {0.5f, 1.0f}},
    {"bottom", {0.5f, 0.0f}, {0.5f, 0.0f}},
    {"left", {0.0f, 0.5f}, {0.0f, 0.5f}},
    {"right", {1.0f, 0.5f}, {1.0f, 0.5f}},
    {"topLeft", {0.0f, 1.0f}, {0.0f, 1.0f}},
    {"topRight", {1.0f, 1.0f}, {1.0f, 1.0f}},
    {"bottomLeft", {0.0f, 0.0f}, {0.0f, 0.0f}},
    {"bottomRight", {1.0f, 0.0f}, {1.0f, 0.0f}},
    {"stretch", {0.0f, 0.0f}, {1.0f, 1.0f}},
    {"stretchTop", {0.0f, 1.0f}, {1.0f, 1.0f}},
    {"stretchMiddle", {0.0f, 0.5f}, {1.0f, 0.5f}},
    {"stretchBottom", {0.0f, 0.0f}, {1.0f, 0.0f}},
    {"stretchLeft", {0.0f, 0.0f}, {0.0f, 1.0f}},
    {"stretchCenter", {0.5f, 0.0f}, {0.5f, 1.0f}},
    {"stretchRight", {1.0f, 0.0f}, {1.0f, 1.0f}},
    {"fill", {0.0f, 0.0f}, {1.0f, 1.0f}},
}};

// Goes through the kinds and compares with KindName, so the spelling is kept in one place. A new
// kind can be named in a file only once it is in this list.
std::optional<ElementKind> KindFromName(std::string_view name) {
    for (ElementKind k :
         {ElementKind::Plain, ElementKind::Text, ElementKind::Button, ElementKind::Toggle,
          ElementKind::Picture, ElementKind::ChoiceList, ElementKind::LineChart})
        if (KindName(k) == name) return k;
    return std::nullopt;
}

// Builds one screen from its document, collecting problems instead of stopping.
class Builder {
  public:
    // Holds the screen by reference, so the screen must outlive the builder. The file name is used
    // only as the start of messages.
    Builder(Screen& screen, std::string file) : screen_(screen), file_(std::move(file)) {}

    // Joins file, place and text, as in "menu.json: Panel/Ok: unknown key "colour"". With an empty
    // place, as for the document itself, that part is left out. Building goes on afterwards; the
    // caller decides what to skip.
    void Problem(const std::string& where, const std::string& what) {
        const std::string message = file_ + ": " + (where.empty() ? "" : where + ": ") + what;
        Log::Warning(message);
        screen_.AddProblem(message);
    }

    void Build(const nlohmann::json& doc) {
        if (!doc.is_object()) {
            Problem("",
                    "a screen file holds one JSON object, found " + std::string(doc.type_name()));
            return;
        }
        // This pass only checks the top-level keys. The lists are read after it, because templates
        // must exist before the elements that use them, whatever the order of keys in the
        // document.
        for (const auto& [key, value] : doc.items()) {
            if (key == "screen") {
                // The type is tested first because get<std::string>() throws on anything but a
                // string. A differing name is only reported; the screen keeps the name it was
                // loaded under.
                if (!value.is_string() || value.get<std::string>() != screen_.Name())
                    Problem("", "\"screen\" says " + JsonExcerpt(value) +
                                    " but the file is loaded as '" + screen_.Name() + "'");
            } else if (key != "elements" && key != "templates" && !Ignored(key)) {
                Problem("", "unknown key \"" + key + "\"");
            }
        }
        if (const auto it = doc.find("templates"); it != doc.end()) {
            if (!it->is_array()) {
                Problem("templates", "must be a list of elements");
            } else {
                for (std::size_t i = 0; i < it->size(); ++i) {
                    const std::string where = "templates[" + std::to_string(i) + "]";
                    // The template is added only after it is built, so its "use" can reach
                    // templates earlier in the list, but neither itself nor later ones.
                    auto t = BuildElement((*it)[i], where, 0);
                    if (!t) continue;
                    if (screen_.FindTemplate(t->Name()) != nullptr)
                        Problem(where, "template '" + t->Name() + "' defined twice; the last wins");
                    // The name is copied out first: arguments are evaluated in no fixed order, so
                    // t could already be moved from when its name was read in the same call.
                    std::string name = t->Name();
                    screen_.AddTemplate(std::move(name), std::move(t));
                }
            }
        }
        if (const auto it = doc.find("elements"); it != doc.end()) {
            if (!it->is_array()) {
                Problem("elements", "must be a list of elements");
            } else {
                // The root itself is not described by the document; the top-level elements become
                // its children, with paths that start at their own names.
                BuildChildren(*it, screen_.Root(), "", 0);
            }
        } else {
            Problem("", "no \"elements\": the screen is empty");
        }
    }

  private:
    // Keys for notes to human readers: "comment", or any key starting with '_' or "//". They are
    // passed over without a problem in the document, its elements, components and bindings.
    static bool Ignored(const std::string& key) {
        return key == "comment" || key.starts_with("_") || key.starts_with("//");
    }

    // Adds the elements of the list to the parent in list order, leaving out those that could not
    // be built. The path names the place in messages: the third entry under "Menu/Buttons", if it
    // has no name, is "Menu/Buttons/[2]".
    void BuildChildren(const nlohmann::json& list, Element& parent, const std::string& path,
                       int depth) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& item = list[i];
            std::string where = path;
            if (!where.empty()) where.push_back('/');
            if (item.is_object() && item.contains("name") && item["name"].is_string()) {
                where.append(item["name"].get_ref<const std::string&>());
            } else {
                where.push_back('[');
                where.append(std::to_string(i));
                where.push_back(']');
            }
            // A child joins its parent only when its own subtree is complete, so a subtree that is
            // given up never shows in the parent.
            if (auto child = BuildElement(item, where, depth)) parent.AddChild(std::move(child));
        }
    }

    std::optional<Vec2> ReadVec(const nlohmann::json& v, const std::string& where,
                                const char* key) {
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            const float x = v[0].get<float>(), y = v[1].get<float>();
            // A number can be valid JSON and still too large for a float, such as 1e39. It would
            // turn into infinity and spoil the layout, so it is reported like a wrong type.
            if (std::isfinite(x) && std::isfinite(y)) return Vec2{x, y};
        }
        Problem(where, std::string("\"") + key + "\" must be a pair of numbers [x, y], found " +
                           JsonExcerpt(v));
        return std::nullopt;
    }

    // Like the other readers here, reports a wrong value itself and returns nullopt. Callers then
    // simply leave the field as it was, at its default or at the template's value.
    std::optional<float> ReadNumber(const nlohmann::json& v, const std::string& where,
                                    const char* key) {
        if (v.is_number()) {
            const float f = v.get<float>();
            if (std::isfinite(f)) return f;
        }
        Problem(where, std::string("\"") + key + "\" must be a number, found " + JsonExcerpt(v));
        return std::nullopt;
    }

    std::optional<bool> ReadBool(const nlohmann::json& v, const std::string& where,
                                 const char* key) {
        if (v.is_boolean()) return v.get<bool>();
        Problem(where,
                std::string("\"") + key + "\" must be true or false, found " + JsonExcerpt(v));
        return std::nullopt;
    }

    std::optional<std::string> ReadString(const nlohmann::json& v, const std::string& where,
                                          const char* key) {
        if (v.is_string()) return v.get<std::string>();
        Problem(where, std::string("\"") + key + "\" must be a text, found " + JsonExcerpt(v));
        return std::nullopt;
    }

    std::optional<Color> ReadColor(const nlohmann::json& v, const std::string& where) {
        if (v.is_string()) {
            if (auto c = Color::Parse(v.get<std::string>())) return c;
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // All channels start at 1, so a list of three gives an opaque colour: [1, 0, 0]
            // becomes red with alpha 1.
            std::array<float, 4> ch{1.0f, 1.0f, 1.0f, 1.0f};
            bool ok = true;
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Once false, ok stays false, and the conversion behind it is skipped, so
                // get<float>() never meets a value that is not a number. One bad channel rejects
                // the whole colour.
                ok = ok && v[i].is_number();
                if (ok) ch[i] = v[i].get<float>();
                ok = ok && std::isfinite(ch[i]) && ch[i] >= 0.0f && ch[i] <= 1.0f;
            }
            if (ok) return Color{ch[0], ch[1], ch[2], ch[3]};
        }
        Problem(where,
                "\"color\" must be \"#rrggbb\", \"#rrggbbaa\", a colour name or [r, g, b, a] "
                "with channels 0..1, found " +
                    JsonExcerpt(v));
        return std::nullopt;
    }

    // Takes a binding as text or as an object. Returns nullopt, after reporting it, when the
    // binding has the wrong type, one of its texts is not a text, or no handler is named.
    std::optional<HandlerBinding> ReadBinding(const nlohmann::json& v, const std::string& where,
                                              const char* key) {
        HandlerBinding b;
        if (v.is_string()) {
            const std::string text = v.get<std::string>();
            // Splits at the last dot, so the component part may hold dots itself:
            // "Game.Menu.Start" gives component "Game.Menu" and handler "Start". Without a dot the
            // whole text is the handler and the component stays empty.
            const std::size_t dot = text.rfind('.');
            if (dot == std::string::npos) {
                b.handler = text;
            } else {
                b.component = text.substr(0, dot);
                b.handler = text.substr(dot + 1);
            }
        } else if (v.is_object()) {
            for (const auto& [k, value] : v.items()) {
                if (k == "component" || k == "handler" || k == "element") {
                    if (!value.is_string()) {
                        Problem(where,
                                std::string("\"") + key + "\": \"" + k + "\" must be a text");
                        return std::nullopt;
                    }
                    (k == "component" ? b.component
                     : k == "handler" ? b.handler
                                      : b.element) = value.get<std::string>();
                } else if (k == "argument") {
                    // The argument may be any JSON value. It is copied out of the document, which
                    // need not outlive the screen, and copies of the binding share this one
                    // constant value.
                    b.argument = std::make_shared<const nlohmann::json>(value);
                } else if (!Ignored(k)) {
                    Problem(where, std::string("\"") + key + "\": unknown key \"" + k + "\"");
                }
            }
        } else {
            Problem(where, std::string("\"") + key +
                               "\" must be \"Component.Handler\", an object or a list of them");
            return std::nullopt;
        }
        // Catches an object without "handler" as well as a text that ends in a dot, such as
        // "Menu.".
        if (b.handler.empty()) {
            Problem(where, std::string("\"") + key + "\" names no handler");
            return std::nullopt;
        }
        // Only a warning: the binding is still returned and kept, unlike one without a handler.
        if (!b.component.empty() && !ComponentRegistry::Has(b.component))
            Problem(where, std::string("\"") + key + "\" names component type '" + b.component +
                               "', which is not known");
        return b;
    }

    // A single binding may stand without a list around it. In a list, a bad entry is dropped and
    // the others are kept. Results are appended, so what the list held before stays.
    void ReadBindings(const nlohmann::json& v, const std::string& where, const char* key,
                      std::vector<HandlerBinding>& out) {
        if (v.is_array()) {
            for (const auto& item : v)
                if (auto b = ReadBinding(item, where, key)) out.push_back(*b);
        } else if (auto b = ReadBinding(v, where, key)) {
            out.push_back(*b);
        }
    }

    // An entry is either just a type name or an object with "type", "fields" and "enabled". Each
    // entry is handled by itself, so one that cannot be created does not keep the following ones
    // from being attached.
    void ReadComponents(const nlohmann::json& v, Element& e, const std::string& where) {
        if (!v.is_array()) {
            Problem(where, "\"components\" must be a list");
            return;
        }
        for (const auto& item : v) {
            std::string type;
            nlohmann::json fields = nlohmann::json::object();
            bool enabled = true;
            if (item.is_string()) {
                type = item.get<std::string>();
            } else if (item.is_object()) {
                for (const auto& [k, value] : item.items()) {
                    // The type of the value is part of each condition, so a known key with a wrong
                    // value ends in the last branch. An entry {"type": 5} is thus reported twice:
                    // here, and below for having no type.
                    if (k == "type" && value.is_string()) {
                        type = value.get<std::string>();
                    } else if (k == "fields" && value.is_object()) {
                        fields = value;
                    } else if (k == "enabled" && value.is_boolean()) {
                        enabled = value.get<bool>();
                    } else if (!Ignored(k)) {
                        Problem(where, "component key \"" + k +
                                           "\" is unknown or has the wrong "
                                           "type (\"type\": text, \"fields\": object, \"enabled\": "
                                           "bool)");
                    }
                }
            }
            // Also reached by entries that are neither text nor object, since both branches above
            // leave the type empty.
            if (type.empty()) {
                Problem(where, "a component without a \"type\": " + JsonExcerpt(item));
                continue;
            }
            std::unique_ptr<Component> c = ComponentRegistry::Create(type);
            if (!c) {
                Problem(where, "unknown component type '" + type + "'; left out");
                continue;
            }
            std::string refusal;
            std::vector<std::string> fieldProblems;
            // Attach takes over the component and reads the fields; it answers through the last
            // two strings. Problems with single fields and a refusal of the fields as a whole are
            // reported apart, and in both cases the component stays on the element with its
            // enabled state set.
            Component& placed = e.Attach(std::move(c), &fields, false, &refusal, &fieldProblems);
            placed.SetEnabled(enabled);
            for (const std::string& problem : fieldProblems) Problem(where, problem);
            if (!refusal.empty())
                Problem(where, "component '" + type + "' refused its fields (" + refusal +
                                   "); it keeps its defaults");
        }
    }

    // What the key readers know of the element being read.
    struct Reading {
        Element& e;
        // The kind the element really has, after "use" and "kind" were settled. Readers compare
        // against it to report keys that do not suit the element.
        ElementKind kind;
        // A reference to the caller's path, so a Reading must not outlive the BuildElement call
        // that made it.
        const std::string& where;
        // Set by the "size" reader and looked at after all keys are read, when stretched axes get
        // their default size.
        bool sizeGiven = false;
    };
    // One key of an element and how it is read; a null reader is a key read apart ("name",
    // "kind", "use" before the others, "alpha" and "value" after them, then "components" and
    // "children").
    struct KeyReader {
        const char* key;
        // A plain function pointer, so the table can be constexpr. The lambdas in it capture
        // nothing and get the builder and the element as arguments.
        void (*read)(Builder& b, Reading& r, const nlohmann::json& value, const char* key);
    };
    // A pair of numbers into a field of the rectangle.
    template <Vec2 RectGeometry::*Field>
    static void RectPair(Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
        // When ReadVec fails the field is not touched, so an element made from a template keeps
        // the template's value.
        if (auto p = b.ReadVec(v, r.where, key)) r.e.rect.*Field = *p;
    }
    // True or false, through the element's setter.
    template <void (Element::*Set)(bool)>
    static void Flag(Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
        if (auto x = b.ReadBool(v, r.where, key)) (r.e.*Set)(*x);
    }

    // Returns a pointer into a static table, which stays valid, or nullptr for an unknown key. A
    // new key needs an entry here, even if it is read elsewhere; without one BuildElement reports
    // it as unknown.
    static const KeyReader* FindKeyReader(std::string_view key) {
        static constexpr KeyReader kReaders[] = {
            {"name", nullptr},
            {"kind", nullptr},
            {"use", nullptr},
            {"children", nullptr},
            {"components", nullptr},
            // After the loop: the keys come in alphabetical order, and a "color" given beside
            // it must not overwrite the opacity.
            {"alpha", nullptr},
            // After the loop too: the value after the options, whatever their order.
            {"value", nullptr},
            {"active", &Flag<&Element::SetActive>},
            {"anchor",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char*) {
                 const AnchorPreset* preset = nullptr;
                 if (v.is_string())
                     for (const auto& p : kPresets)
                         if (p.name == v.get<std::string>()) preset = &p;
                 if (preset == nullptr) {
                     b.Problem(r.where, "\"anchor\" is not a known preset: " + JsonExcerpt(v));
                 } else {
                     // The document yields its keys in alphabetical order, "anchor" before
                     // "anchorMax" and "anchorMin". An explicit corner given beside a preset
                     // therefore overrides that corner of it.
                     r.e.rect.anchorMin = preset->min;
                     r.e.rect.anchorMax = preset->max;
                 }
             }},
            {"anchorMin", &RectPair<&RectGeometry::anchorMin>},
            {"anchorMax", &RectPair<&RectGeometry::anchorMax>},
            {"pivot", &RectPair<&RectGeometry::pivot>},
            {"position", &RectPair<&RectGeometry::anchoredPosition>},
            {"size",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 if (auto p = b.ReadVec(v, r.where, key)) {
                     r.e.rect.sizeDelta = *p;
                     r.sizeGiven = true;
                 }
             }},
            {"scale", &RectPair<&RectGeometry::scale>},
            {"rotation",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 if (auto f = b.ReadNumber(v, r.where, key)) r.e.rect.rotation = *f;
             }},
            {"color",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char*) {
                 if (auto c = b.ReadColor(v, r.where)) r.e.SetColor(*c);
             }},
            {"text",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 if (auto t = b.ReadString(v, r.where, key)) r.e.SetText(*t);
             }},
            {"fontSize",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 if (auto f = b.ReadNumber(v, r.where, key)) {
                     if (*f > 0.0f) {
                         r.e.SetFontSize(*f);
                     } else {
                         b.Problem(r.where, "\"fontSize\" must be above 0");
                     }
                 }
             }},
            {"align",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 auto t = b.ReadString(v, r.where, key);
                 if (t && (*t == "left" || *t == "center" || *t == "right")) {
                     r.e.SetAlignment(*t);
                 } else if (t) {
                     b.Problem(r.where, "\"align\" must be left, center or right");
                 }
             }},
            {"picture",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 if (auto t = b.ReadString(v, r.where, key)) r.e.SetPicture(*t);
             }},
            {"backdrop", &Flag<&Element::SetBackdrop>},
            {"interactable", &Flag<&Element::SetInteractable>},
            {"blocksPointer", &Flag<&Element::SetBlocksPointer>},
            {"isOn",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 // The kind is checked only for the message; the value is read and set all the
                 // same.
                 if (r.kind != ElementKind::Toggle) b.Problem(r.where, "\"isOn\" is for toggles");
                 if (auto x = b.ReadBool(v, r.where, key)) r.e.SetIsOn(*x, false);
             }},
            {"options",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 if (r.kind != ElementKind::ChoiceList)
                     b.Problem(r.where, "\"options\" is for choice lists");
                 std::vector<std::string> options;
                 if (v.is_array()) {
                     for (const auto& o : v)
                         if (auto t = b.ReadString(o, r.where, key)) options.push_back(*t);
                 } else {
                     b.Problem(r.where, "\"options\" must be a list of texts");
                 }
                 // The list replaces the options instead of adding to them, so an element made
                 // from a template does not keep the template's. A value that is not a list leaves
                 // the element with no options.
                 r.e.ClearOptions();
                 r.e.AddOptions(options);
             }},
            {"flags",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char* key) {
                 if (!v.is_object()) {
                     b.Problem(r.where, "\"flags\" must be an object of true/false values");
                     return;
                 }
                 // The names of the flags are free and are not checked. A flag whose value is not
                 // true or false is reported and left unset, and the others still count.
                 for (const auto& [flag, on] : v.items())
                     if (auto x = b.ReadBool(on, r.where, key)) r.e.SetFlag(flag, *x);
             }},
            {"onClick",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char*) {
                 if (r.kind != ElementKind::Button)
                     b.Problem(r.where,
                               "\"onClick\" is for buttons (toggles and choice lists use "
                               "\"onValueChanged\")");
                 b.ReadBindings(v, r.where, "onClick", r.e.ClickBindings());
             }},
            {"onValueChanged",
             [](Builder& b, Reading& r, const nlohmann::json& v, const char*) {
                 if (r.kind != ElementKind::Toggle && r.kind != ElementKind::ChoiceList)
                     b.Problem(r.where, "\"onValueChanged\" is for toggles and choice lists");
                 b.ReadBindings(v, r.where, "onValueChanged", r.e.ValueBindings());
             }},
        };
        // One side is a string_view, so this compares the characters and not the pointers.
        for (const KeyReader& reader : kReaders)
            if (reader.key == key) return &reader;
        return nullptr;
    }

    // Builds one element with everything below it, or returns nullptr when it has to be left out.
    // The order is fixed: template copy, kind, plain keys, then "alpha" and "value", default size,
    // components and last the children, since later steps rely on the earlier ones.
    std::unique_ptr<Element> BuildElement(const nlohmann::json& v, const std::string& where,
                                          int depth) {
        // Bounds the recursion through BuildChildren. The outermost elements have depth 0, so 64
        // levels, 0 to 63, are built and an element at depth 64 is dropped with all it holds.
        if (depth >= kMaxDepth) {
            Problem(where, "elements nested deeper than " + std::to_string(kMaxDepth) +
                               " levels; the rest is left out");
            return nullptr;
        }
        if (!v.is_object()) {
            Problem(where, "an element must be an object, found " + JsonExcerpt(v));
            return nullptr;
        }
        const auto nameIt = v.find("name");
        if (nameIt == v.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            Problem(where, "an element needs a \"name\"; left out");
            return nullptr;
        }
        std::string name = nameIt->get<std::string>();
        // '/' separates the names in element paths, so a name that held one could not be told from
        // two levels.
        if (name.find('/') != std::string::npos) {
            Problem(where, "element names cannot hold '/'; left out");
            return nullptr;
        }

        std::unique_ptr<Element> e;
        if (const auto use = v.find("use"); use != v.end()) {
            const Element* t =
                use->is_string() ? screen_.FindTemplate(use->get<std::string>()) : nullptr;
            if (t == nullptr) {
                Problem(where, "\"use\" names no template defined above it: " + JsonExcerpt(*use));
            } else {
                // The copy carries the template's name until it is renamed here. The keys of this
                // object are then applied on top of it, so they need to name only what differs.
                e = Element::Copy(*t);
                e->SetName(name);
            }
        }
        // A copy starts with the template's kind, and "kind" cannot change it; the key is accepted
        // there only if it says the same. Without a template a missing "kind" means plain.
        ElementKind kind = e ? e->Kind() : ElementKind::Plain;
        if (const auto k = v.find("kind"); k != v.end()) {
            const auto parsed = k->is_string() ? KindFromName(k->get<std::string>()) : std::nullopt;
            if (!parsed) {
                Problem(where,
                        "\"kind\" must be one of plain, text, button, toggle, picture, "
                        "choice; found " +
                            JsonExcerpt(*k) + "; taken as plain");
            } else if (e && *parsed != e->Kind()) {
                Problem(where, "\"kind\" differs from the template's; the template's kind stays");
            } else {
                kind = *parsed;
            }
        }
        if (!e) e = std::make_unique<Element>(name, kind);

        Reading r{*e, kind, where};
        for (const auto& [key, value] : v.items()) {
            if (Ignored(key)) continue;
            const KeyReader* reader = FindKeyReader(key);
            // No reader at all means an unknown key. An entry whose function is null is a known
            // key handled elsewhere in this method, and is passed over silently.
            if (reader == nullptr) {
                Problem(where, "unknown key \"" + key + "\"");
            } else if (reader->read != nullptr) {
                reader->read(*this, r, value, reader->key);
            }
        }
        if (const auto it = v.find("alpha"); it != v.end())
            if (auto f = ReadNumber(*it, where, "alpha")) e->SetAlpha(*f);
        // The value after the options, whatever their order in the file.
        if (const auto it = v.find("value"); it != v.end()) {
            if (kind != ElementKind::ChoiceList) Problem(where, "\"value\" is for choice lists");
            // Only whole numbers pass, so 1.0 is refused. With three options the valid values are
            // 0 to 2. An element without options accepts none, which is why "options" must have
            // been read before.
            if (it->is_number_integer() && it->get<long long>() >= 0 &&
                it->get<long long>() < static_cast<long long>(e->Options().size())) {
                e->SetValue(it->get<int>(), false);
            } else {
                Problem(where, "\"value\" must be the index of one of the options, found " +
                                   JsonExcerpt(*it));
            }
        }
        // A stretched axis spans its parent unless a size says otherwise.
        if (!r.sizeGiven && !v.contains("use")) {
            if (e->rect.anchorMin.x != e->rect.anchorMax.x) e->rect.sizeDelta.x = 0.0f;
            if (e->rect.anchorMin.y != e->rect.anchorMax.y) e->rect.sizeDelta.y = 0.0f;
        }

        // The components are attached before the children listed here are built and before this
        // element is added to its parent. While reading its fields, a component can therefore
        // reach neither through the element.
        if (const auto it = v.find("components"); it != v.end()) ReadComponents(*it, *e, where);
        if (const auto it = v.find("children"); it != v.end()) {
            if (!it->is_array()) {
                Problem(where, "\"children\" must be a list of elements");
            } else {
                BuildChildren(*it, *e, where, depth + 1);
            }
        }
        return e;
    }

    Screen& screen_;
    std::string file_;
};

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// A directory set through SetDirectory goes before the asset folders. It is asked for at every
// load, so a change takes effect with the next one.
std::filesystem::path ScreenLoader::Directory() {
    if (!DirectoryOverride().empty()) return DirectoryOverride();
    // An assets folder without screens of its own (sounds or pictures only) leaves the
    // screens to the next one.
    return AssetDirectories::Folder("screens");
}

// Setting an empty path takes the override back, and the asset folders are searched again.
void ScreenLoader::SetDirectory(std::filesystem::path dir) {
    DirectoryOverride() = std::move(dir);
}

// Puts the path together without checking the name or whether the file exists; Load does both.
std::filesystem::path ScreenLoader::FileFor(std::string_view name) {
    return Directory() / (std::string(name) + ".json");
}

// Does not report failure by nullptr: each check that fails returns an error screen with its own
// message. The checks run from cheap to costly, and the file is read only once name, existence and
// type are settled.
std::unique_ptr<Screen> ScreenLoader::Load(std::string_view name) {
    // The rejected name goes only into the message. The error screen is named "invalid", and no
    // path is made from the name.
    if (!ValidScreenName(name))
        return ErrorScreen("invalid", "",
                           "screen name '" + std::string(name) +
                               "' is not valid (letters, digits, '_' and '-' only)");
    const std::filesystem::path file = FileFor(name);
    const std::string path = file.string();
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, so that case ends in
    // an error screen too.
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status))
        return ErrorScreen(name, path,
                           "screen '" + std::string(name) + "': file " + path + " does not exist");
    // A directory can also be called "menu.json". Symbolic links are followed by status(), so a
    // link to a regular file passes.
    if (!std::filesystem::is_regular_file(status))
        return ErrorScreen(name, path,
                           "screen '" + std::string(name) + "': " + path + " is not a file");
    const SmallFile read = ReadSmallFile(file, kMaxScreenFileBytes);
    if (!read.ok())
        return ErrorScreen(name, path,
                           "screen '" + std::string(name) + "': " + path +
                               (read.problem == SmallFile::Problem::TooLarge
                                    ? " is too large to be a screen"
                                    : " cannot be read (" + read.Why(kMaxScreenFileBytes) + ")"));
    return LoadText(name, read.text, path);
}

std::unique_ptr<Screen> ScreenLoader::LoadText(std::string_view name, std::string_view text,
                                               const std::string& sourcePath) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and LineAndColumn takes an offset from 0, hence the minus
        // one. A count of 0 is kept at 0, because the unsigned subtraction would wrap round.
        return ErrorScreen(name, sourcePath,
                           sourcePath + ": not valid JSON at " +
                               LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + " (" + e.what() +
                               ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any type, and the like.
        return ErrorScreen(name, sourcePath,
                           sourcePath + ": not usable JSON (" + JsonExcerpt(e.what()) + ")");
    }
    // Build makes the same check, but there it only adds a problem to an empty screen. Text that
    // holds no object is treated as a failed load.
    if (!doc.is_object())
        return ErrorScreen(name, sourcePath, sourcePath + ": a screen file holds one JSON object");

    return LoadJson(name, doc, sourcePath);
}

std::unique_ptr<Screen> ScreenLoader::LoadJson(std::string_view name, const nlohmann::json& doc,
                                               const std::string& sourcePath) {
    // Measures the whole document before anything recurses into it, including component fields and
    // binding arguments, which the builder copies without counting their levels. kMaxDepth counts
    // only elements, and each level of those takes at least two levels here: the list and the
    // object.
    if (JsonDepth(doc) > kMaxJsonDepth)
        return ErrorScreen(name, sourcePath,
                           sourcePath + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                               " levels; not a screen");
    auto screen = std::make_unique<Screen>(std::string(name), sourcePath);
    // Messages start with the source path; a document that came without one is named by its screen
    // instead.
    Builder builder(*screen,
                    sourcePath.empty() ? "screen '" + std::string(name) + "'" : sourcePath);
    try {
        builder.Build(doc);
    } catch (const std::exception& e) {
        // Nothing above should throw; if it does, the screen is still usable as far as built.
        builder.Problem("", std::string("loading stopped: ") + e.what());
    }
    return screen;
}

}  // namespace vp
