#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Routine.h"

namespace vp {

class Element;
class Reference;
class Screen;

// Behaviour placed on an element. The engine calls, in this order:
//   Configure(fields)  with the screen file's "fields" object (registered types only);
//   Awake()            once, when created (for a loaded screen: once the whole screen is
//                      built, so look-ups by name work);
//   Start()            once, when the element is first active, before the first Update;
//   Update()           once per frame while the element is active in the hierarchy;
//   LateUpdate()       after every Update and routine step of the frame;
//   OnPointer...()     input callbacks, after the Start steps of a frame, before Update;
//   OnApplicationFocus when the window gains or loses focus;
//   OnDestroy()        when the element or the component is destroyed (end of frame, screen
//                      unload); routines end just before.
// An exception escaping any of these is caught by the frame loop and logged with the
// component and the screen; the frame goes on.
class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Element& element() const { return *element_; }
    Screen* screen() const;
    // The registered type name ("GameCore"); "" for types that were never registered.
    const std::string& TypeName() const { return typeName_; }
    // For messages: "GameCore on screen 'game', element 'Canvas/Game'".
    std::string Describe() const;

    bool Enabled() const { return enabled_; }
    // A disabled component gets no Start, Update, LateUpdate or pointer callbacks.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Whether the engine steps it now: enabled, not being destroyed, its element active.
    bool IsActiveAndEnabled() const;

    virtual void Configure(const nlohmann::json& fields) { (void)fields; }
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnDestroy() {}

    // --- routines ---
    // Starts a routine owned by this component and runs it up to its first wait at once.
    // On a component whose element is hidden nothing starts (a warning is logged) and the
    // handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // --- handlers named in screen files ("onClick", "onValueChanged") ---
    void RegisterHandler(std::string name, std::function<void()> fn);
    void RegisterHandlerWithArgument(std::string name,
                                     std::function<void(const nlohmann::json&)> fn);
    void RegisterToggleHandler(std::string name, std::function<void(bool)> fn);
    void RegisterChoiceHandler(std::string name, std::function<void(int)> fn);
    bool HasHandler(std::string_view name) const;
    // Run a handler by name; false when there is none of that name and shape.
    bool CallHandler(std::string_view name);
    bool CallHandler(std::string_view name, const nlohmann::json& argument);
    bool CallToggleHandler(std::string_view name, bool value);
    bool CallChoiceHandler(std::string_view name, int value);

    // --- look-ups, for Start (throw std::runtime_error naming the screen, the path and this
    // component when missing). The elements a component works with are declared as
    // references instead (below), which fail the same way. ---
    Element& Need(std::string_view nameOrPath) const;
    const Element& NeedTemplate(std::string_view name) const;

    // --- references to elements, declared as members (engine/ElementRef.h) ---
    // Binds every reference not bound yet, in the order they were declared. The engine calls it
    // just before Start; a component that others call before it starts calls it first itself.
    // A required reference that names nothing throws, and the rest stay unbound.
    void BindReferences();
    const std::vector<Reference*>& References() const { return references_; }
    // For messages about the screen file: "FILE: ELEMENT PATH: " ("" parts left out).
    std::string BindingPlace() const;

    // Destroys this component alone at the end of the frame.
    static void Destroy(Component& component);

    // Engine bookkeeping.
    void Bind(Element& element, std::string typeName, nlohmann::json fields);
    // Takes each reference's path from the fields; a problem text for each field of the wrong
    // type ("TYPE field \"F\" must be ...").
    std::vector<std::string> ReadReferenceFields(const nlohmann::json& fields);
    const nlohmann::json& Fields() const;
    bool awoken = false;
    bool started = false;
    // Its Start step threw: it is switched off, and its handlers are no longer called (its
    // references to elements may never have been made).
    bool startFailed = false;
    bool destroyPending = false;

  private:
    friend class Reference;

    struct Handler {
        std::string name;
        std::function<void(const nlohmann::json&)> plain;
        std::function<void(bool)> toggle;
        std::function<void(int)> choice;
    };
    Handler& Slot(std::string name);
    const Handler* FindHandler(std::string_view name) const;

    Element* element_ = nullptr;
    std::string typeName_;
    std::unique_ptr<const nlohmann::json> fields_;  // null until bound
    bool enabled_ = true;
    std::vector<Handler> handlers_;
    std::vector<Reference*> references_;  // members of the derived class, in declaration order
    bool referencesBound_ = false;
};

// Component types by name, so that screen files can place them. Built-in engine types are
// always there; others register with VP_REGISTER_COMPONENT(Type) in their source file.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static void Register(std::string typeName, std::type_index type, Factory factory);
    template <class T>
    static void Register(std::string typeName) {
        Register(std::move(typeName), std::type_index(typeid(T)),
                 [] { return std::make_unique<T>(); });
    }
    // nullptr when the name is unknown.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
    // The registered name of a component's dynamic type, "" when not registered.
    static std::string NameOf(const Component& component);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) { ComponentRegistry::Register<T>(name); }
};

}  // namespace vp

#define VP_COMPONENT_CONCAT_INNER(a, b) a##b
#define VP_COMPONENT_CONCAT(a, b) VP_COMPONENT_CONCAT_INNER(a, b)
// Registers a component type under its own name; put it in the type's source file (at
// namespace scope, inside namespace vp or with a qualified type).
#define VP_REGISTER_COMPONENT(Type) \
    static const ::vp::ComponentRegistrar<Type> VP_COMPONENT_CONCAT(vpComponent_, __LINE__)(#Type)
