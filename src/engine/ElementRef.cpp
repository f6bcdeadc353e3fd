/*
 * Turns element paths held by a component's references into plain, non-owning element pointers.
 * Each reference enters itself in its owner's list when constructed, starting with its default
 * path. ReadField then settles the path from the screen-file fields and records whether the file
 * gave it; Bind looks it up and stores the result, so fields read after binding don't affect the
 * stored pointers. Check makes the same look-up as a dry run and returns the problem as text,
 * where Bind would warn or throw.
 */
#include "engine/ElementRef.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/JsonExcerpt.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace vp {

namespace {
std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}
}  // namespace

Reference::Reference(Component& owner, std::string field, RefScope scope, RefNeed need)
    : owner_(owner), field_(std::move(field)), scope_(scope), need_(need) {
    // The list holds this object's own address and the destructor doesn't take it out, so a
    // reference belongs inside its owner as a member and can't be copied.
    owner.references_.push_back(this);
}

Reference::~Reference() = default;

Element* Reference::Lookup(const std::string& path) const {
    const Element& own = owner_.element();
    return scope_ == RefScope::Below ? own.Find(path) : own.FindInScreen(path);
}

std::string Reference::NotThere(const std::string& path) const {
    return "names " + Quoted(path) + ", which is not " +
           (scope_ == RefScope::Below ? "below its element" : "on the screen");
}

void Reference::Warn(const std::string& what) const {
    Log::Warning(owner_.BindingPlace() + owner_.TypeName() +
                 (field_.empty() ? std::string(" reference ") : " field " + Quoted(field_) + " ") +
                 what);
}

// Warns before throwing because only the warning names the field. Callers count on this not
// returning.
void Reference::Missing(const std::string& path) const {
    Warn(NotThere(path));
    const Element& own = owner_.element();
    if (scope_ == RefScope::Below)
        throw std::runtime_error("element '" + path + "' not found under " + own.Describe());
    throw std::runtime_error("element '" + path + "' not found (needed by " + owner_.Describe() +
                             ")");
}

// The result points into `fields`, so it is good only while that object lives unchanged. A field
// present as JSON null gives a non-null pointer, and so is refused as a wrong type, not treated as
// absent.
const nlohmann::json* Reference::FieldValue(const nlohmann::json& fields) const {
    if (field_.empty() || !fields.is_object()) return nullptr;
    const auto it = fields.find(field_);
    return it == fields.end() ? nullptr : &*it;
}

// --- one element ---

ElementRef::ElementRef(Component& owner, std::string field, std::string defaultPath, RefScope scope,
                       RefNeed need)
    : Reference(owner, std::move(field), scope, need),
      default_(std::move(defaultPath)),
      path_(default_) {}

// Resets to the default first, so a refused field leaves the default in force and not given; a
// WhenGiven reference then stays optional.
std::string ElementRef::ReadField(const nlohmann::json& fields) {
    path_ = default_;
    MarkGiven(false);
    const nlohmann::json* v = FieldValue(fields);
    if (v == nullptr) return "";
    if (!v->is_string())
        return "must be an element path (a text), found " + JsonExcerpt(*v) + "; " +
               (default_.empty() ? std::string("none is used") : Quoted(default_) + " is used");
    path_ = v->get<std::string>();
    MarkGiven(true);
    return "";
}

std::string ElementRef::Check() const {
    // An optional reference with no path names nothing, by design.
    if (EmptyMeansNone() && path_.empty()) return "";
    if (Lookup(path_) != nullptr) return "";
    if (Required() || Given()) return NotThere(path_);
    return "";
}

void ElementRef::Bind() {
    element_ = nullptr;
    // Comes before the look-up because an empty path below an element would find that element
    // itself. It also lets a WhenGiven reference whose file gives "" stay empty without throwing.
    if (EmptyMeansNone() && path_.empty()) return;
    element_ = Lookup(path_);
    if (element_ != nullptr) return;
    if (Required()) Missing(path_);
    // Left out of this screen on purpose when the default is in force; a path the file gives
    // that names nothing is a slip worth a word.
    if (Given()) Warn(NotThere(path_) + "; it is left out");
}

// --- a component on an element ---

namespace detail {

// The void pointer must be passed on exactly as `cast` made it, since ComponentRef casts it
// straight back to T*.
void* FirstComponent(const Element& element, void* (*cast)(Component&)) {
    for (std::size_t i = 0; i < element.ComponentCount(); ++i)
        if (void* hit = cast(element.ComponentAt(i))) return hit;
    return nullptr;
}

std::string LacksText(const Component& owner, const std::string& path, const std::string& lacking) {
    (void)owner;
    return "names " + Quoted(path) + ", which " +
           (lacking.empty() ? std::string("lacks its component") : lacking);
}

void ThrowLacks(const Component& owner, const std::string& path, const std::string& lacking) {
    if (lacking.empty())
        throw std::runtime_error(owner.Describe() + ": the element " + Quoted(path) +
                                 " lacks its component");
    throw std::runtime_error(owner.Describe() + ": " + Quoted(path) + " " + lacking);
}

}  // namespace detail

// --- a list of elements ---

ElementRefs::ElementRefs(Component& owner, std::string field, std::vector<std::string> defaultPaths,
                         RefScope scope, std::size_t count)
    : Reference(owner, std::move(field), scope, RefNeed::Required),
      defaults_(std::move(defaultPaths)),
      paths_(defaults_),
      count_(count) {}

std::string ElementRefs::ReadField(const nlohmann::json& fields) {
    paths_ = defaults_;
    MarkGiven(false);
    const nlohmann::json* v = FieldValue(fields);
    if (v == nullptr) return "";
    const std::string fallback =
        defaults_.empty() ? std::string("none are used") : "the defaults are used";
    // An empty list passes this test; it is refused below only when a count is set.
    bool texts = v->is_array();
    if (texts)
        for (const auto& item : *v) texts = texts && item.is_string();
    if (!texts)
        return "must be a list of element paths (texts), found " + JsonExcerpt(*v) + "; " +
               fallback;
    // With count_ 3, a list of two gives "must name 3 elements, found 2" and paths_ keeps the
    // defaults.
    if (count_ > 0 && v->size() != count_)
        return "must name " + std::to_string(count_) + " elements, found " +
               std::to_string(v->size()) + "; " + fallback;
    paths_ = v->get<std::vector<std::string>>();
    MarkGiven(true);
    return "";
}

// Trims only the paths, so it has to run after ReadField, which refills them, and before Bind.
void ElementRefs::KeepFirst(std::size_t n) {
    if (paths_.size() > n) paths_.resize(n);
}

std::string ElementRefs::Check() const {
    for (const std::string& path : paths_)
        if (Lookup(path) == nullptr) return NotThere(path);
    return "";
}

std::vector<std::string> NumberedPaths(const std::string& prefix, int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) paths.push_back(prefix + std::to_string(i));
    return paths;
}

void ElementRefs::Bind() {
    elements_.clear();
    for (const std::string& path : paths_) {
        Element* e = Lookup(path);
        if (e == nullptr) {
            // Missing throws, so the elements already found are dropped first; the list ends up
            // either complete, in the order of paths_, or empty.
            elements_.clear();
            Missing(path);
        }
        elements_.push_back(e);
    }
}

}  // namespace vp
