#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

namespace vp {

class Component;
class Screen;

// LineChart: a line through the element's chart points, left to right, scaled to its rectangle
// (the bankroll over a session, say); drawn by the backend, held here as data.
enum class ElementKind { Plain, Text, Button, Toggle, Picture, ChoiceList, LineChart };

// "plain", "text", "button", "toggle", "picture", "choice", "lineChart".
std::string_view KindName(ElementKind kind);

// Where an element sits in its parent's rectangle. The anchors are fractions of the parent's
// rectangle; the anchored position is the pivot's offset from the anchor reference point (the
// anchors' rectangle at the pivot fraction); the size delta is what the element adds to the
// anchors' span (with equal anchors it is the element's size).
struct RectGeometry {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, counter-clockwise

    // Lower-left and upper-right corners relative to the anchors (setting them keeps the other).
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2{1.0f, 1.0f} - pivot); }
    void SetOffsetMin(Vec2 offsetMin);
    void SetOffsetMax(Vec2 offsetMax);
};

// What a button's "onClick" or a toggle's / choice list's "onValueChanged" calls: a handler
// registered by name on a component of the given type. The component is found on `element`
// (a name or path in the screen) when given, else on this element or its ancestors, else
// anywhere in the screen. The argument, when present, goes to handlers that take one.
struct HandlerBinding {
    std::string component;
    std::string handler;
    std::string element;
    std::shared_ptr<const nlohmann::json> argument;  // null when absent
};

// A node of a screen: a named rectangle of one kind with its look, its children and the
// components placed on it. Elements own their children and components; everything else holds
// plain pointers or references to them, valid until the element is destroyed (at the end of a
// frame, or when its screen is unloaded).
class Element {
  public:
    explicit Element(std::string name, ElementKind kind = ElementKind::Plain);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // --- identity and tree ---
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ElementKind Kind() const { return kind_; }
    Element* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Element& Child(std::size_t index) const { return *children_.at(index); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Appends a child (taking ownership) and returns it.
    Element& AddChild(std::unique_ptr<Element> child);
    Element& CreateChild(std::string name, ElementKind kind = ElementKind::Plain);
    // Moves this element (with its subtree) under newParent, as its last child. With
    // keepWorldPosition the element stays where it is on the screen (its anchored position,
    // size delta, scale and rotation are adjusted); without it the local geometry is kept.
    void SetParent(Element& newParent, bool keepWorldPosition = true);
    bool IsChildOf(const Element& ancestor) const;  // ancestor itself counts
    // The topmost ancestor (a screen's root or the root of the surviving objects).
    Element& Root();
    const Element& Root() const;
    // The screen this element belongs to; nullptr for surviving objects and loose elements.
    Screen* OwnerScreen() const;
    // "Canvas/DealButton/Text", from below the root.
    std::string Path() const;
    // For messages: "screen 'game', element 'Canvas/DealButton'".
    std::string Describe() const;

    // A descendant by relative path "A/B/C" (each part the first child of that name), or
    // nullptr. An empty path is this element.
    Element* Find(std::string_view path) const;
    // A name or path anywhere in this element's screen: the first part is searched depth
    // first through the whole screen (hidden elements included), the rest relative to it; a
    // leading "/" anchors the path at the root. Surviving objects are searched after the
    // current screen.
    Element* FindInScreen(std::string_view nameOrPath) const;
    // As Find / FindInScreen, but a missing element throws std::runtime_error naming the
    // screen and the path.
    Element& Get(std::string_view path) const;
    Element& GetInScreen(std::string_view nameOrPath) const;

    // Calls fn(Element&) for this element and every descendant, depth first.
    template <class Fn>
    void ForEach(Fn&& fn) {
        fn(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEach(fn);
    }

    // --- activity ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Shows or hides the element. Hiding stops the routines of the components below it.
    void SetActive(bool active);

    // --- look ---
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string picture) { picture_ = std::move(picture); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    // "left", "center" or "right" (text layout is the drawing backend's).
    const std::string& Alignment() const { return alignment_; }
    void SetAlignment(std::string alignment) { alignment_ = std::move(alignment); }
    // Whether the element catches the pointer (pictures, buttons, toggles and choice lists do
    // by default; plain elements and texts let it through).
    bool BlocksPointer() const { return blocksPointer_; }
    void SetBlocksPointer(bool blocks) { blocksPointer_ = blocks; }
    // Whether the element, while active, takes the back key from everything else, as a
    // full-screen ad on a phone does: nothing reads the key while it is up (Input).
    bool TakesBackKey() const { return takesBackKey_; }
    void SetTakesBackKey(bool takes) { takesBackKey_ = takes; }

    // Whether the element is a backdrop (a felt, a cover): a picture that looks the same however
    // wide and hides what lies under it. In a window of another shape than the layout, a
    // backdrop over the whole layout goes on to the window's edges.
    bool IsBackdrop() const { return backdrop_; }
    void SetBackdrop(bool backdrop) { backdrop_ = backdrop; }

    // Animation flags by name ("isBlinking"); absent flags read false.
    bool GetFlag(std::string_view name) const;
    void SetFlag(std::string_view name, bool value);
    const std::vector<std::pair<std::string, bool>>& Flags() const { return flags_; }

    // --- line charts ---
    // The values a line chart draws, first at the left edge; the lowest at the bottom and the
    // highest at the top.
    const std::vector<double>& ChartPoints() const { return chartPoints_; }
    void SetChartPoints(std::vector<double> points) { chartPoints_ = std::move(points); }

    // --- buttons, toggles, choice lists ---
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Toggle state. A change with notify runs the onValueChanged bindings and listeners.
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    // Choice list options and the selected index. A change with notify runs onValueChanged.
    const std::vector<std::string>& Options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    int Value() const { return value_; }
    void SetValue(int value, bool notify = true);
    // The selected option's text, "" when none.
    std::string SelectedOption() const;

    // Bindings from the screen file and listeners added in code.
    std::vector<HandlerBinding>& ClickBindings() { return onClick_; }
    std::vector<HandlerBinding>& ValueBindings() { return onValueChanged_; }
    void AddClickListener(std::function<void()> fn) { clickListeners_.push_back(std::move(fn)); }
    void AddToggleListener(std::function<void(bool)> fn) {
        toggleListeners_.push_back(std::move(fn));
    }
    void AddChoiceListener(std::function<void(int)> fn) {
        choiceListeners_.push_back(std::move(fn));
    }
    // What a click on an interactable button does: runs its onClick bindings and listeners
    // (a toggle flips isOn instead; a choice list does nothing without a chosen option).
    void Click();

    // --- geometry ---
    RectGeometry rect;
    // The element's own rectangle size in its units (anchors' span of the parent + size delta).
    Vec2 Size() const;
    // The map from this element's own units (origin at its lower-left corner) to the layout.
    Transform2D WorldTransform() const;
    // The on-screen bounding rectangle in layout units.
    Rect WorldRect() const;
    // The pivot's position on the screen.
    Vec2 WorldPosition() const;
    // The pivot's position relative to the parent's pivot, in the parent's units.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);
    // Whether a layout point falls inside the element's (possibly rotated) rectangle.
    bool ContainsPoint(Vec2 layoutPoint) const;

    // --- components ---
    // Creates a component of type T on this element; Awake runs at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), nullptr, true);
        return ref;
    }
    // The first component of type T (or derived from it) on this element, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The same, on this element or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Element* e = this; e != nullptr; e = e->parent_)
            if (T* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    // The first of type T on this element or any descendant (depth first), or nullptr.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // A component by registered type name ("GameCore"), or nullptr.
    Component* GetComponentByType(std::string_view typeName) const;
    // Creates a registered component type with its screen-file fields; nullptr (with a
    // logged error) when the type is unknown or its fields are refused.
    Component* AddComponentByType(std::string_view typeName, const nlohmann::json& fields);
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_.at(index); }

    // --- lifetime ---
    // Destroys the element with its subtree at the end of the frame (OnDestroy runs then).
    static void Destroy(Element& element);
    bool IsDestroyPending() const { return destroyPending_; }
    // Moves the element to the surviving objects: it and its subtree outlive screen loads.
    void SurviveScreenLoads();
    // A copy of a template (its subtree, look and the registered components with the fields
    // they were created with) as the last child of parent. Awake runs for the copies' components
    // once the whole copy is built. The copy keeps the template's local geometry.
    static Element& Instantiate(const Element& templ, Element& parent);
    // The same copy, loose and with no Awake run (screen loading builds with it).
    static std::unique_ptr<Element> Copy(const Element& source) { return Clone(source); }

    // Engine bookkeeping (not for game code).
    void SetOwnerScreen(Screen* screen) { screen_ = screen; }
    void MarkDestroyPending();
    std::unique_ptr<Element> DetachFromParent();
    // Places a component here: binds it, takes its references' paths from the fields (a field
    // of the wrong type goes to *fieldProblems when given, else it is logged), runs Configure
    // with the fields when given (a refusal is logged, written to *refusal when given, and the
    // component keeps its defaults), and Awake when awakeNow.
    Component& Attach(std::unique_ptr<Component> component, const nlohmann::json* fields,
                      bool awakeNow, std::string* refusal = nullptr,
                      std::vector<std::string>* fieldProblems = nullptr);
    std::vector<std::unique_ptr<Component>>& Components() { return components_; }
    std::vector<std::unique_ptr<Element>>& Children() { return children_; }
    void RemoveComponent(Component& component);

  private:
    void NotifyValueChanged(const nlohmann::json& value);
    static std::unique_ptr<Element> Clone(const Element& source);

    std::string name_;
    ElementKind kind_;
    Element* parent_ = nullptr;
    Screen* screen_ = nullptr;  // set on a screen's root only
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    bool activeSelf_ = true;
    std::vector<double> chartPoints_;
    bool destroyPending_ = false;
    bool interactable_ = true;
    bool isOn_ = false;
    bool blocksPointer_ = false;
    bool takesBackKey_ = false;
    bool backdrop_ = false;
    std::string text_;
    Color color_{};
    std::string picture_;
    float fontSize_ = 28.0f;
    std::string alignment_ = "center";
    std::vector<std::pair<std::string, bool>> flags_;
    std::vector<std::string> options_;
    int value_ = 0;

    std::vector<HandlerBinding> onClick_;
    std::vector<HandlerBinding> onValueChanged_;
    std::vector<std::function<void()>> clickListeners_;
    std::vector<std::function<void(bool)>> toggleListeners_;
    std::vector<std::function<void(int)>> choiceListeners_;
};

}  // namespace vp
