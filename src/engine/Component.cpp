/*
 * Ties a component to its element, its named handlers and its element references, and creates
 * components from type names. Routines and delayed destruction are handed to the current engine,
 * and the code copes with there being none. Bind must run before the look-ups, which start from
 * the element. Handlers are stored by name in one list and picked by shape when called. The
 * registry is shared by the whole process and maps names to factories and dynamic types back to
 * names.
 */
#include "engine/Component.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/AudioSource.h"
#include "engine/Element.h"
#include "engine/ElementRef.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace vp {

void RegisterDemoComponents();

// Constructor and destructor are defined here because the header only forward-declares the JSON
// type, and the unique_ptr to it needs the full type to delete it.
Component::Component() = default;

Component::~Component() {
    // The derived part is already gone at this point, so nothing here may rely on overridden
    // methods. The engine is told so that it keeps no routine or record of a dead component.
    if (Engine* engine = Engine::Current()) {
        engine->StopRoutinesOf(*this);
        engine->ForgetComponent(*this);
    }
}

Screen* Component::screen() const {
    return element_ ? element_->OwnerScreen() : nullptr;
}

std::string Component::Describe() const {
    const std::string type = typeName_.empty() ? std::string("component") : typeName_;
    return element_ ? type + " on " + element_->Describe() : type;
}

bool Component::IsActiveAndEnabled() const {
    // The null test comes before the call on the element, so an unbound component is simply
    // inactive.
    return enabled_ && !destroyPending && element_ != nullptr && element_->ActiveInHierarchy();
}

void Component::Bind(Element& element, std::string typeName, nlohmann::json fields) {
    element_ = &element;
    typeName_ = std::move(typeName);
    fields_ = std::make_unique<const nlohmann::json>(std::move(fields));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        // The caller gets an empty handle, and the routine is dropped without having run.
        Log::Error("no engine: routine of " + Describe() + " not started");
        return {};
    }
    return engine->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::Current()) engine->StopRoutinesOf(*this);
}

// Finds the entry for a name or adds an empty one. The returned reference holds only until the
// next new name, since push_back may move the whole list; callers therefore assign to it at once.
Component::Handler& Component::Slot(std::string name) {
    for (auto& h : handlers_)
        if (h.name == name) return h;
    handlers_.push_back(Handler{std::move(name), {}, {}, {}});
    return handlers_.back();
}

const Component::Handler* Component::FindHandler(std::string_view name) const {
    for (const auto& h : handlers_)
        if (h.name == name) return &h;
    return nullptr;
}

void Component::RegisterHandler(std::string name, std::function<void()> fn) {
    // Wrapped to take and ignore an argument, so both plain forms share one slot: registering
    // either form again under the same name replaces the earlier one.
    Slot(std::move(name)).plain = [fn = std::move(fn)](const nlohmann::json&) { fn(); };
}

void Component::RegisterHandlerWithArgument(std::string name,
                                            std::function<void(const nlohmann::json&)> fn) {
    Slot(std::move(name)).plain = std::move(fn);
}

void Component::RegisterToggleHandler(std::string name, std::function<void(bool)> fn) {
    Slot(std::move(name)).toggle = std::move(fn);
}

void Component::RegisterChoiceHandler(std::string name, std::function<void(int)> fn) {
    Slot(std::move(name)).choice = std::move(fn);
}

// True for a handler of any shape. With only a toggle registered as "onValueChanged" this gives
// true, yet CallHandler("onValueChanged") gives false.
bool Component::HasHandler(std::string_view name) const {
    return FindHandler(name) != nullptr;
}

const nlohmann::json& Component::Fields() const {
    // A shared JSON null stands in before Bind, so callers always get a valid reference.
    static const nlohmann::json none;
    return fields_ ? *fields_ : none;
}

bool Component::CallHandler(std::string_view name) {
    static const nlohmann::json none;
    return CallHandler(name, none);
}

bool Component::CallHandler(std::string_view name, const nlohmann::json& argument) {
    const Handler* h = FindHandler(name);
    if (h == nullptr || !h->plain) return false;
    // A new name could make handlers_ reallocate and destroy the function while it runs; the copy
    // outlives that.
    const auto fn = h->plain;  // the handler may register others
    fn(argument);
    return true;
}

namespace {
// A toggle or choice list calls the handler of its own shape, else a plain one with the value
// as its argument. The handler is copied before the call: it may register others.
template <class T>
bool CallTypedOrPlain(const std::function<void(T)>& typed,
                      const std::function<void(const nlohmann::json&)>& plain, T value) {
    if (typed) {
        const auto fn = typed;
        fn(value);
        return true;
    }
    if (plain) {
        const auto fn = plain;
        // A choice of 2 with no choice handler reaches the plain one as the JSON number 2; a
        // toggle arrives as a JSON boolean.
        fn(nlohmann::json(value));
        return true;
    }
    return false;
}
}  // namespace

bool Component::CallToggleHandler(std::string_view name, bool value) {
    const Handler* h = FindHandler(name);
    return h != nullptr && CallTypedOrPlain(h->toggle, h->plain, value);
}

bool Component::CallChoiceHandler(std::string_view name, int value) {
    const Handler* h = FindHandler(name);
    return h != nullptr && CallTypedOrPlain(h->choice, h->plain, value);
}

// Searches from the component's own element, which must be set already. A missing element throws
// instead of returning null, so callers can use the result directly.
Element& Component::Need(std::string_view nameOrPath) const {
    if (Element* e = element_->FindInScreen(nameOrPath)) return *e;
    throw std::runtime_error("element '" + std::string(nameOrPath) + "' not found (needed by " +
                             Describe() + ")");
}

void Component::BindReferences() {
    if (referencesBound_) return;
    for (Reference* r : references_) {
        // Each reference is marked only after its Bind succeeds. If the second of three throws,
        // the first stays bound and the next call resumes at the second, because referencesBound_
        // is still false.
        if (r->bound_) continue;
        r->Bind();
        r->bound_ = true;
    }
    referencesBound_ = true;
}

// Goes on after a bad field, so one pass reports the problems of all references together.
std::vector<std::string> Component::ReadReferenceFields(const nlohmann::json& fields) {
    std::vector<std::string> problems;
    for (Reference* r : references_) {
        const std::string problem = r->ReadField(fields);
        if (!problem.empty())
            problems.push_back(TypeName() + " field \"" + r->Field() + "\" " + problem);
    }
    return problems;
}

std::string Component::BindingPlace() const {
    std::string place;
    if (const Screen* s = screen()) {
        // A screen without a source path is shown by name: screen "game" and element path
        // "Canvas/Game" give "screen 'game': Canvas/Game: ".
        place = s->SourcePath().empty() ? "screen '" + s->Name() + "'" : s->SourcePath();
        place += ": ";
    }
    if (element_ != nullptr) {
        const std::string path = element_->Path();
        place += (path.empty() ? element_->Name() : path) + ": ";
    }
    return place;
}

const Element& Component::NeedTemplate(std::string_view name) const {
    const Screen* s = screen();
    // The engine's current screen is tried only when the element belongs to no screen. A component
    // whose own screen lacks the template gets the exception, even if the current screen has one.
    if (s == nullptr)
        if (const Engine* engine = Engine::Current()) s = engine->CurrentScreen();
    if (s != nullptr)
        if (const Element* t = s->FindTemplate(name)) return *t;
    throw std::runtime_error("template '" + std::string(name) + "' not found (needed by " +
                             Describe() + ")");
}

void Component::Destroy(Component& component) {
    if (Engine* engine = Engine::Current()) {
        engine->RequestDestroy(component);
        return;
    }
    // With no engine there is no end of frame to wait for, so destruction happens at once.
    // OnDestroy runs first, while the component is still on its element; the caller must not use
    // the component afterwards.
    Engine::Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    component.element().RemoveComponent(component);
}

// --- registry ---

namespace {

struct Entry {
    std::type_index type;
    ComponentRegistry::Factory factory;
};

// The transparent comparison lets byName be searched with a string_view without building a string.
struct Registry {
    std::map<std::string, Entry, std::less<>> byName;
    std::map<std::type_index, std::string> byType;
};

Registry& TheRegistry() {
    // Built on first use, so registrars running during static initialisation in other source files
    // find it ready whatever their order.
    static Registry registry = [] {
        Registry r;
        r.byName.emplace("AudioSource", Entry{typeid(AudioSource),
                                              [] { return std::make_unique<AudioSource>(); }});
        r.byType.emplace(typeid(AudioSource), "AudioSource");
        return r;
    }();
    return registry;
}

void EnsureBuiltIns() {
    // Runs once, before the first look-up. Register must not call this function:
    // RegisterDemoComponents may register types, and entering this initialiser again from within
    // itself is undefined.
    static const bool done = [] {
        RegisterDemoComponents();
        return true;
    }();
    (void)done;
}

}  // namespace

void ComponentRegistry::Register(std::string typeName, std::type_index type, Factory factory) {
    Registry& r = TheRegistry();
    // The name is copied here first because the next line moves it away. A repeated name replaces
    // the factory; a type registered under two names can be created by both, but NameOf reports
    // the later one.
    r.byType.insert_or_assign(type, typeName);
    r.byName.insert_or_assign(std::move(typeName), Entry{type, std::move(factory)});
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    EnsureBuiltIns();
    Registry& r = TheRegistry();
    const auto it = r.byName.find(typeName);
    if (it == r.byName.end()) return nullptr;
    return it->second.factory();
}

bool ComponentRegistry::Has(std::string_view typeName) {
    EnsureBuiltIns();
    return TheRegistry().byName.contains(typeName);
}

std::string ComponentRegistry::NameOf(const Component& component) {
    EnsureBuiltIns();
    const Registry& r = TheRegistry();
    // typeid on the reference gives the most derived type, and the match is exact: an unregistered
    // subclass of a registered type yields "".
    const auto it = r.byType.find(std::type_index(typeid(component)));
    return it == r.byType.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    EnsureBuiltIns();
    std::vector<std::string> names;
    // The map keeps its keys ordered, so the names come out sorted.
    for (const auto& [name, entry] : TheRegistry().byName) names.push_back(name);
    return names;
}

}  // namespace vp
