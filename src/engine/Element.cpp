/*
 * Implements the tree of screen elements: each parent owns its children, and a child points back
 * without owning. Positions and sizes are not cached; they are worked out from rect and the chain
 * of parents at every call, so a change to an ancestor shows at once. Lookups walk the same tree
 * by name. Where a running engine exists, bindings, Awake and destruction go through it; without
 * one, the code here wakes and destroys elements itself. Copies are built detached by Clone, then
 * placed and woken by Instantiate.
 */
#include "engine/Element.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace vp {

std::string_view KindName(ElementKind kind) {
    switch (kind) {
        case ElementKind::Plain:
            return "plain";
        case ElementKind::Text:
            return "text";
        case ElementKind::Button:
            return "button";
        case ElementKind::Toggle:
            return "toggle";
        case ElementKind::Picture:
            return "picture";
        case ElementKind::ChoiceList:
            return "choice";
        case ElementKind::LineChart:
            return "lineChart";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind is not handled.
    return "plain";
}

void RectGeometry::SetOffsetMin(Vec2 offsetMin) {
    // The opposite corner is read before any field changes, and then stays where it is. With the
    // old maximum at (100, 50), a pivot of 0.5 and a new minimum of (20, 10), sizeDelta becomes
    // (80, 40) and anchoredPosition (60, 30).
    const Vec2 oldMax = OffsetMax();
    sizeDelta = oldMax - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

void RectGeometry::SetOffsetMax(Vec2 offsetMax) {
    const Vec2 oldMin = OffsetMin();
    sizeDelta = offsetMax - oldMin;
    anchoredPosition = oldMin + sizeDelta * pivot;
}

Element::Element(std::string name, ElementKind kind) : name_(std::move(name)), kind_(kind) {
    // Only a starting value: plain elements, texts and charts let the pointer through. Clone
    // overwrites it with the source's setting.
    blocksPointer_ = kind == ElementKind::Picture || kind == ElementKind::Button ||
                     kind == ElementKind::Toggle || kind == ElementKind::ChoiceList;
}

Element::~Element() {
    // Children and components go first (their destructors may still look at this element).
    children_.clear();
    components_.clear();
    if (Engine* engine = Engine::Current()) engine->ForgetElement(*this);
}

// --- tree ---

int Element::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Element::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& sib = parent_->children_;
    const int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    // The index counts positions after the removal. In A B C D, moving A to 2 first leaves B C D
    // and then gives B C A D, so A does end at 2.
    auto owned = std::move(sib[static_cast<std::size_t>(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(owned));
}

void Element::SetAsLastSibling() {
    if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// The child must not have a parent any more, since nothing here removes it from an old one. It
// becomes the last sibling.
Element& Element::AddChild(std::unique_ptr<Element> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

Element& Element::CreateChild(std::string name, ElementKind kind) {
    return AddChild(std::make_unique<Element>(std::move(name), kind));
}

// Hands the ownership to the caller: dropping the result destroys the whole subtree. A root has no
// owner in the tree, so it gives null and stays as it is.
std::unique_ptr<Element> Element::DetachFromParent() {
    if (parent_ == nullptr) return nullptr;
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<Element> owned = std::move(*it);
            sib.erase(it);
            parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

bool Element::IsChildOf(const Element& ancestor) const {
    for (const Element* e = this; e != nullptr; e = e->parent_)
        if (e == &ancestor) return true;
    return false;
}

namespace {

float WorldRotation(const Element& e) {
    float r = 0.0f;
    for (const Element* p = &e; p != nullptr; p = p->Parent()) r += p->rect.rotation;
    return r;
}

Vec2 WorldScale(const Element& e) {
    Vec2 s{1.0f, 1.0f};
    for (const Element* p = &e; p != nullptr; p = p->Parent()) s = s * p->rect.scale;
    return s;
}

Vec2 ParentSize(const Element& e) {
    return e.Parent() != nullptr ? e.Parent()->Size() : Vec2{kLayoutWidth, kLayoutHeight};
}

// A parent scaled to zero has no inverse scale; the child then keeps its world scale as its own
// instead of becoming infinite or NaN.
float SafeDiv(float a, float b) {
    return b == 0.0f ? a : a / b;
}

}  // namespace

void Element::SetParent(Element& newParent, bool keepWorldPosition) {
    // IsChildOf counts the element itself, so moving an element under itself is refused here too.
    // Such a move would cut the subtree off from its root and make it own itself.
    if (newParent.IsChildOf(*this)) {
        Log::Error("cannot move " + Describe() + " under its own descendant " +
                   newParent.Describe());
        return;
    }
    if (parent_ == &newParent) {
        SetAsLastSibling();
        return;
    }
    // These are taken while the old parent is still attached, because each of them depends on the
    // chain of parents. After the detach they would be measured as if this element were a root.
    const Vec2 worldPivot = WorldPosition();
    const float worldRotation = WorldRotation(*this);
    const Vec2 worldScale = WorldScale(*this);
    const Vec2 size = Size();

    std::unique_ptr<Element> owned = DetachFromParent();
    if (!owned) {
        Log::Error("cannot move " + Describe() + ": it is a root element");
        return;
    }
    newParent.AddChild(std::move(owned));
    // The rect keeps its numbers here and is read against the new parent, so the element may
    // change its place and size on the screen.
    if (!keepWorldPosition) return;

    const Vec2 parentSize = newParent.Size();
    const Vec2 span = parentSize * (rect.anchorMax - rect.anchorMin);
    const Vec2 local = newParent.WorldTransform().Inverse().Apply(worldPivot);
    const Vec2 parentScale = WorldScale(newParent);
    rect.rotation = worldRotation - WorldRotation(newParent);
    rect.scale = {SafeDiv(worldScale.x, parentScale.x), SafeDiv(worldScale.y, parentScale.y)};
    rect.sizeDelta = size - span;
    // This is PivotInParent solved for anchoredPosition. With a parent 200 wide, anchors 0 to 1, a
    // pivot of 0.5, a local pivot at 150 and a size of 80, span is 200, sizeDelta is -120 and
    // anchoredPosition is 150 - 100 = 50.
    rect.anchoredPosition = local - (parentSize * rect.anchorMin + span * rect.pivot);
}

Element& Element::Root() {
    Element* e = this;
    while (e->parent_ != nullptr) e = e->parent_;
    return *e;
}

const Element& Element::Root() const {
    const Element* e = this;
    while (e->parent_ != nullptr) e = e->parent_;
    return *e;
}

Screen* Element::OwnerScreen() const {
    return Root().screen_;
}

// The root's own name is left out, so the result can be passed to Find on the root. For the root
// itself the path is empty, which is why Describe falls back to the name.
std::string Element::Path() const {
    std::vector<const std::string*> parts;
    for (const Element* e = this; e->parent_ != nullptr; e = e->parent_) parts.push_back(&e->name_);
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

std::string Element::Describe() const {
    std::string where;
    if (const Screen* s = OwnerScreen()) {
        where = "screen '" + s->Name() + "'";
    } else if (const Engine* engine = Engine::Current(); engine && IsChildOf(engine->Surviving())) {
        where = "the surviving objects";
    } else {
        where = "no screen";
    }
    const std::string path = Path();
    return where + ", element '" + (path.empty() ? name_ : path) + "'";
}

namespace {

// Cuts the first name off path and leaves the remainder in it: "Panel/Row" gives "Panel" and
// leaves "Row". Leading and doubled slashes are skipped, and an empty result means that no name is
// left.
std::string_view NextPart(std::string_view& path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return part;
}

// Depth first: an element named `first` from which `rest` resolves.
Element* SearchTree(const Element& e, std::string_view first, std::string_view rest) {
    for (std::size_t i = 0; i < e.ChildCount(); ++i) {
        Element& child = e.Child(i);
        if (child.Name() == first)
            if (Element* hit = child.Find(rest)) return hit;
        // Also reached when the name matched but the rest did not resolve. For "Row/Label", a Row
        // without a Label therefore does not hide a later Row that has one.
        if (Element* hit = SearchTree(child, first, rest)) return hit;
    }
    return nullptr;
}

}  // namespace

// Follows direct children only, and takes the first child of each name without going back to try a
// second one of the same name. An empty path gives this element, and a trailing slash changes
// nothing.
Element* Element::Find(std::string_view path) const {
    const Element* e = this;
    while (true) {
        const std::string_view part = NextPart(path);
        if (part.empty()) return const_cast<Element*>(e);
        const Element* next = nullptr;
        for (const auto& child : e->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        e = next;
    }
}

// A leading slash ties the path to a root's direct children; otherwise its first name may be at
// any depth. The element's own tree is searched first, then the current screen, then the surviving
// objects, so a name found nearby wins. A root itself is never matched by name, and an empty text
// or "/" finds nothing.
Element* Element::FindInScreen(std::string_view nameOrPath) const {
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    std::string_view rest = nameOrPath;
    const std::string_view first = NextPart(rest);
    auto search = [&](const Element& root) -> Element* {
        if (first.empty()) return nullptr;
        if (anchored) return root.Find(nameOrPath);
        return SearchTree(root, first, rest);
    };
    const Element& own = Root();
    if (Element* hit = search(own)) return hit;
    if (const Engine* engine = Engine::Current()) {
        const Screen* current = engine->CurrentScreen();
        if (current != nullptr && &current->Root() != &own)
            if (Element* hit = search(current->Root())) return hit;
        if (&engine->Surviving() != &own)
            if (Element* hit = search(engine->Surviving())) return hit;
    }
    return nullptr;
}

Element& Element::Get(std::string_view path) const {
    if (Element* e = Find(path)) return *e;
    throw std::runtime_error("element '" + std::string(path) + "' not found under " + Describe());
}

Element& Element::GetInScreen(std::string_view nameOrPath) const {
    if (Element* e = FindInScreen(nameOrPath)) return *e;
    const Screen* s = OwnerScreen();
    throw std::runtime_error("element '" + std::string(nameOrPath) + "' not found in " +
                             (s ? "screen '" + s->Name() + "'" : std::string("the scene")));
}

// --- activity ---

bool Element::ActiveInHierarchy() const {
    for (const Element* e = this; e != nullptr; e = e->parent_)
        if (!e->activeSelf_) return false;
    return true;
}

void Element::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the change. If an ancestor is already inactive, this element was not active
    // either, and switching it off stops no routines.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    if (wasActive && !active)
        if (Engine* engine = Engine::Current()) engine->StopRoutinesBelow(*this);
}

// --- look ---

bool Element::GetFlag(std::string_view name) const {
    // A flag that was never set reads as false, the same as one set to false.
    for (const auto& [n, v] : flags_)
        if (n == name) return v;
    return false;
}

void Element::SetFlag(std::string_view name, bool value) {
    for (auto& [n, v] : flags_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    flags_.emplace_back(std::string(name), value);
}

// --- buttons, toggles, choice lists ---

void Element::NotifyValueChanged(const nlohmann::json& value) {
    if (Engine* engine = Engine::Current()) engine->InvokeBindings(*this, onValueChanged_, value);
    if (value.is_boolean()) {
        // The list is copied because a listener may add or remove listeners, which would
        // invalidate a loop over the member itself. The engine's bindings have already run by now.
        const auto listeners = toggleListeners_;
        for (const auto& fn : listeners) fn(value.get<bool>());
    } else {
        const auto listeners = choiceListeners_;
        for (const auto& fn : listeners) fn(value.get<int>());
    }
}

void Element::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) NotifyValueChanged(nlohmann::json(on));
}

// The selection goes back to 0 without a notification, even when another option was chosen.
void Element::ClearOptions() {
    options_.clear();
    value_ = 0;
}

void Element::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void Element::SetValue(int value, bool notify) {
    // The lower bound of 0 keeps the clamp range valid for an empty list. With three options a
    // value of 5 becomes 2, and with none every value becomes 0. Listeners get the clamped value,
    // and only if it differs from the current one.
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    value = std::clamp(value, 0, last);
    if (value == value_) return;
    value_ = value;
    if (notify) NotifyValueChanged(nlohmann::json(value));
}

std::string Element::SelectedOption() const {
    if (value_ < 0 || static_cast<std::size_t>(value_) >= options_.size()) return {};
    return options_[static_cast<std::size_t>(value_)];
}

void Element::Click() {
    if (!interactable_ || !ActiveInHierarchy()) return;
    // A toggle flips its state and a choice list ignores the click, so neither of them reaches the
    // click bindings or listeners below.
    if (kind_ == ElementKind::Toggle) {
        SetIsOn(!isOn_);
        return;
    }
    if (kind_ == ElementKind::ChoiceList) return;
    if (Engine* engine = Engine::Current()) engine->InvokeBindings(*this, onClick_, nullptr);
    const auto listeners = clickListeners_;
    for (const auto& fn : listeners) fn();
}

// --- geometry ---

Vec2 Element::Size() const {
    // The anchors give a share of the parent, and sizeDelta is added to it. With a parent 200
    // wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 100 + 20 = 120.
    return ParentSize(*this) * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
}

namespace {

// The pivot's position in the parent's own units (origin at its lower-left corner).
Vec2 PivotInParent(const Element& e, Vec2 parentSize) {
    const Vec2 span = parentSize * (e.rect.anchorMax - e.rect.anchorMin);
    return parentSize * e.rect.anchorMin + span * e.rect.pivot + e.rect.anchoredPosition;
}

}  // namespace

Transform2D Element::WorldTransform() const {
    const Vec2 parentSize = ParentSize(*this);
    const Vec2 size = parentSize * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
    // Read from right to left: the pivot is moved to the origin, the element is scaled and rotated
    // about it, and the pivot is then put at its place in the parent. For a size of 100 by 40 and
    // a pivot of 0.5, the lower-left corner starts at (-50, -20).
    const Transform2D local = Transform2D::Translate(PivotInParent(*this, parentSize)) *
                              Transform2D::RotateScale(rect.rotation, rect.scale) *
                              Transform2D::Translate(Vec2{} - size * rect.pivot);
    return parent_ != nullptr ? parent_->WorldTransform() * local : local;
}

// The upright box around the four transformed corners. A rotated element fills only part of it, so
// hit tests use ContainsPoint, which works in the element's own units.
Rect Element::WorldRect() const {
    const Transform2D t = WorldTransform();
    const Vec2 s = Size();
    const Vec2 corners[4] = {t.Apply({0, 0}), t.Apply({s.x, 0}), t.Apply({0, s.y}),
                             t.Apply({s.x, s.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 Element::WorldPosition() const {
    const Vec2 parentSize = ParentSize(*this);
    const Vec2 pivot = PivotInParent(*this, parentSize);
    return parent_ != nullptr ? parent_->WorldTransform().Apply(pivot) : pivot;
}

// Measured from the parent's pivot, or from the layout's lower-left corner for a root.
Vec2 Element::LocalPosition() const {
    const Vec2 parentSize = ParentSize(*this);
    const Vec2 parentPivot = parent_ != nullptr ? parent_->rect.pivot : Vec2{};
    return PivotInParent(*this, parentSize) - parentSize * parentPivot;
}

void Element::SetLocalPosition(Vec2 position) {
    // anchoredPosition enters LocalPosition as a plain sum, so shifting it by the missing distance
    // is exact: from 30 to 50 adds 20, whatever the anchors are.
    rect.anchoredPosition = rect.anchoredPosition + (position - LocalPosition());
}

bool Element::ContainsPoint(Vec2 layoutPoint) const {
    const Vec2 p = WorldTransform().Inverse().Apply(layoutPoint);
    const Vec2 s = Size();
    // A small margin, so that rounding in the inverse transform does not lose points on the edge.
    const float eps = 1e-3f;
    return p.x >= -eps && p.y >= -eps && p.x <= s.x + eps && p.y <= s.y + eps;
}

// --- components ---

Component* Element::GetComponentByType(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

// The order matters: the component is owned and bound to its element before its fields are read,
// and configured before Awake runs. Refused fields do not remove it; the caller still gets a
// usable reference. Problems with reference fields go to fieldProblems when that is given,
// otherwise to the log.
Component& Element::Attach(std::unique_ptr<Component> component, const nlohmann::json* fields,
                           bool awakeNow, std::string* refusal,
                           std::vector<std::string>* fieldProblems) {
    Component& c = *component;
    components_.push_back(std::move(component));
    c.Bind(*this, ComponentRegistry::NameOf(c),
           fields != nullptr ? *fields : nlohmann::json::object());
    for (std::string& problem : c.ReadReferenceFields(c.Fields())) {
        if (fieldProblems != nullptr) {
            fieldProblems->push_back(std::move(problem));
        } else {
            Log::Warning(c.BindingPlace() + problem);
        }
    }
    if (fields != nullptr) {
        try {
            c.Configure(*fields);
        } catch (const std::exception& e) {
            Log::Error("component " + c.Describe() + ": fields refused (" + e.what() +
                       "); it keeps its defaults");
            if (refusal != nullptr) *refusal = e.what();
        }
    }
    if (awakeNow) {
        if (Engine* engine = Engine::Current()) {
            engine->RunAwake(c);
        } else {
            // Set before the call, so a walk that wakes a tree and meets this component again
            // skips it.
            c.awoken = true;
            Engine::Guard(c, "Awake", [&] { c.Awake(); });
        }
    }
    return c;
}

Component* Element::AddComponentByType(std::string_view typeName, const nlohmann::json& fields) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(typeName);
    if (!c) {
        Log::Error("unknown component type '" + std::string(typeName) + "' on " + Describe());
        return nullptr;
    }
    return &Attach(std::move(c), &fields, true);
}

// The component is destroyed at once, without a call to OnDestroy here. One that belongs to
// another element is left alone.
void Element::RemoveComponent(Component& component) {
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

// --- lifetime ---

void Element::MarkDestroyPending() {
    destroyPending_ = true;
    for (auto& c : components_) c->destroyPending = true;
    for (auto& child : children_) child->MarkDestroyPending();
}

void Element::Destroy(Element& element) {
    if (Engine* engine = Engine::Current()) {
        engine->RequestDestroy(element);
        return;
    }
    // Without a running engine there is no frame to wait for.
    element.ForEach([](Element& e) {
        for (auto& c : e.components_) Engine::Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    });
    // The returned owner is dropped, which frees the subtree, so element must not be used
    // afterwards. Every OnDestroy has run by then, while the whole tree was still in place.
    element.DetachFromParent();
}

void Element::SurviveScreenLoads() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Warning("no engine: " + Describe() + " cannot be kept across screen loads");
        return;
    }
    if (IsChildOf(engine->Surviving())) return;
    // Only this element and what is below it move, keeping their place on the screen. A root
    // cannot be moved, and SetParent reports that.
    SetParent(engine->Surviving(), true);
}

// Builds a detached copy of the whole subtree, with its bindings but without the listeners added
// in code, which stay with the source. Children are copied before the components are attached, so
// these find the subtree below them complete. Nothing is woken yet, as the copy has no place in a
// tree.
std::unique_ptr<Element> Element::Clone(const Element& source) {
    auto copy = std::make_unique<Element>(source.name_, source.kind_);
    copy->activeSelf_ = source.activeSelf_;
    copy->interactable_ = source.interactable_;
    copy->isOn_ = source.isOn_;
    copy->blocksPointer_ = source.blocksPointer_;
    copy->takesBackKey_ = source.takesBackKey_;
    copy->backdrop_ = source.backdrop_;
    copy->text_ = source.text_;
    copy->color_ = source.color_;
    copy->picture_ = source.picture_;
    copy->fontSize_ = source.fontSize_;
    copy->alignment_ = source.alignment_;
    copy->flags_ = source.flags_;
    copy->options_ = source.options_;
    copy->chartPoints_ = source.chartPoints_;
    copy->value_ = source.value_;
    copy->onClick_ = source.onClick_;
    copy->onValueChanged_ = source.onValueChanged_;
    copy->rect = source.rect;
    for (const auto& child : source.children_) copy->AddChild(Clone(*child));
    for (const auto& c : source.components_) {
        if (c->TypeName().empty()) continue;  // made in code: nothing to rebuild it from
        // The source's fields were reported when it was placed.
        std::vector<std::string> reported;
        if (auto made = ComponentRegistry::Create(c->TypeName()))
            copy->Attach(std::move(made), &c->Fields(), false, nullptr, &reported);
    }
    return copy;
}

Element& Element::Instantiate(const Element& templ, Element& parent) {
    // Placed first and woken afterwards, so that Awake can already reach the parent and the owning
    // screen.
    Element& copy = parent.AddChild(Clone(templ));
    if (Engine* engine = Engine::Current()) {
        engine->AwakeTree(copy);
    } else {
        copy.ForEach([](Element& e) {
            for (auto& c : e.components_) {
                if (c->awoken) continue;
                c->awoken = true;
                Engine::Guard(*c, "Awake", [&] { c->Awake(); });
            }
        });
    }
    return copy;
}

}  // namespace vp
