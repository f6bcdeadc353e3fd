#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace vp {

class Component;
class Element;

// Where a reference's path is looked up: on the screen, as Component::Need does (a name found
// depth first through the component's screen, then the current one; a path; a leading '/'
// starts at the top), or below the component's own element (a path of child names; "" is the
// element itself).
enum class RefScope { Screen, Below };

// Whether the element must be there. A required reference that names nothing stops the
// component's start (or the call that bound it) with the message the engine logs; an optional
// one is left empty, and says so only when the screen file named it. WhenGiven is optional
// while the file leaves the field out and required once it gives a path (a line a screen may
// have, which must exist when the screen says it does).
enum class RefNeed { Required, Optional, WhenGiven };

// One reference from a component to elements of its screen, declared as a member of the
// component:
//
//     ElementRef status_{*this, "statusText", "StatusText"};
//     ElementRef giftText_{*this, "giftValueText", "", RefScope::Below, RefNeed::Optional};
//     ComponentRef<UIScrollList> list_{*this, "list", "List"};
//
// The path comes from the component's screen-file field when the field is there, else from the
// default (a reference with no field name has its default alone). A field of the wrong type is
// reported when the component is placed, and the default is used. Every reference of a
// component is bound once, by Component::BindReferences: the engine calls it just before the
// component's Start; a component that others call before it starts (a popup shown while
// hidden) calls it first itself.
class Reference {
  public:
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    virtual ~Reference();

    // The screen-file field that may name the path ("" for none).
    const std::string& Field() const { return field_; }
    RefScope Scope() const { return scope_; }
    // Required, or WhenGiven with the path given.
    bool Required() const {
        return need_ == RefNeed::Required || (need_ == RefNeed::WhenGiven && given_);
    }
    // Whether the screen file gave the path (else the default is in force).
    bool Given() const { return given_; }
    bool Bound() const { return bound_; }

    // What would go wrong if the reference were bound now, without binding it: "" when it would
    // bind, else the problem (a required element that is not there, an optional one the file
    // names that is not there, an element without the component wanted).
    virtual std::string Check() const = 0;

  protected:
    Reference(Component& owner, std::string field, RefScope scope, RefNeed need);

    Component& Owner() const { return owner_; }
    // Whether an empty path means "none" (for all but the always required).
    bool EmptyMeansNone() const { return need_ != RefNeed::Required; }
    // The element a path names in this reference's scope, or null.
    Element* Lookup(const std::string& path) const;
    // A required element that is not there: warns (naming file, element, component and field)
    // and throws the message a look-up by hand has always thrown.
    [[noreturn]] void Missing(const std::string& path) const;
    // A warning naming the screen file, the element, the component and the field.
    void Warn(const std::string& what) const;
    // What a missing element is called in messages.
    std::string NotThere(const std::string& path) const;
    // The field as it stands in the fields, or null when absent.
    const nlohmann::json* FieldValue(const nlohmann::json& fields) const;
    void MarkGiven(bool given) { given_ = given; }

  private:
    friend class Component;
    // Takes the path from the fields; the problem when the field has the wrong type ("" else).
    virtual std::string ReadField(const nlohmann::json& fields) = 0;
    // Binds it: finds what the path names (throws for a required one that names nothing).
    virtual void Bind() = 0;

    Component& owner_;
    std::string field_;
    RefScope scope_;
    RefNeed need_;
    bool given_ = false;
    bool bound_ = false;
};

// A reference to one element.
class ElementRef : public Reference {
  public:
    ElementRef(Component& owner, std::string field, std::string defaultPath,
               RefScope scope = RefScope::Screen, RefNeed need = RefNeed::Required);

    // The path in force.
    const std::string& Path() const { return path_; }
    // The element; null before binding and for an optional one that names nothing.
    Element* get() const { return element_; }
    Element& operator*() const { return *element_; }
    Element* operator->() const { return element_; }
    explicit operator bool() const { return element_ != nullptr; }
    bool operator==(std::nullptr_t) const { return element_ == nullptr; }

    std::string Check() const override;

  protected:
    void Bind() override;

  private:
    std::string ReadField(const nlohmann::json& fields) override;

    std::string default_;
    std::string path_;
    Element* element_ = nullptr;
};

namespace detail {
// The first component of an element that `cast` accepts (its result, else null).
void* FirstComponent(const Element& element, void* (*cast)(Component&));
}  // namespace detail

// A reference to the component of type T (or derived from it) on an element. The element is
// found as an ElementRef finds it; an element without such a component is missing too: a
// required reference throws `DESCRIBE: the element "PATH" lacks its component` (or, with
// `lacking` given, `DESCRIBE: "PATH" LACKING`), an optional one is left empty. T must be
// complete where the owner is declared (its header includes T's).
template <class T>
class ComponentRef : public ElementRef {
  public:
    ComponentRef(Component& owner, std::string field, std::string defaultPath,
                 RefScope scope = RefScope::Screen, RefNeed need = RefNeed::Required,
                 std::string lacking = "")
        : ElementRef(owner, std::move(field), std::move(defaultPath), scope, need),
          cast_(&CastTo),
          lacking_(std::move(lacking)) {}

    T* get() const { return component_; }
    T& operator*() const { return *component_; }
    T* operator->() const { return component_; }
    explicit operator bool() const { return component_ != nullptr; }
    bool operator==(std::nullptr_t) const { return component_ == nullptr; }
    // The element the component sits on (null when unbound or missing).
    Element* ElementOf() const { return ElementRef::get(); }

    std::string Check() const override {
        std::string problem = ElementRef::Check();
        if (!problem.empty()) return problem;
        const Element* e = Lookup(Path());
        if (e == nullptr || Cast(*e) != nullptr || !Required()) return "";
        return LacksText();
    }

  protected:
    void Bind() override {
        ElementRef::Bind();
        component_ = ElementRef::get() != nullptr ? Cast(*ElementRef::get()) : nullptr;
        if (component_ == nullptr && ElementRef::get() != nullptr && Required()) {
            Warn(LacksText());
            ThrowLacks();
        }
    }

  private:
    // Taken where the owner is made (in its own source file), so that the steps above do not
    // need T complete wherever the owner's header is read.
    static void* CastTo(Component& c) { return dynamic_cast<T*>(&c); }
    T* Cast(const Element& e) const { return static_cast<T*>(detail::FirstComponent(e, cast_)); }
    std::string LacksText() const;
    [[noreturn]] void ThrowLacks() const;

    void* (*cast_)(Component&);
    std::string lacking_;
    T* component_ = nullptr;
};

namespace detail {
std::string LacksText(const Component& owner, const std::string& path, const std::string& lacking);
[[noreturn]] void ThrowLacks(const Component& owner, const std::string& path,
                             const std::string& lacking);
}  // namespace detail

template <class T>
std::string ComponentRef<T>::LacksText() const {
    return detail::LacksText(Owner(), Path(), lacking_);
}

template <class T>
void ComponentRef<T>::ThrowLacks() const {
    detail::ThrowLacks(Owner(), Path(), lacking_);
}

// A list of element references, every one required: the field is a list of paths; a field
// that is not a list of texts, or (with `count` above 0) not of that many, is reported and the
// defaults are used.
class ElementRefs : public Reference {
  public:
    ElementRefs(Component& owner, std::string field, std::vector<std::string> defaultPaths,
                RefScope scope = RefScope::Screen, std::size_t count = 0);

    const std::vector<std::string>& Paths() const { return paths_; }
    // Keeps the first n paths (a component pairing them with another list of its fields).
    void KeepFirst(std::size_t n);
    std::size_t size() const { return elements_.size(); }
    Element& operator[](std::size_t i) const { return *elements_.at(i); }
    const std::vector<Element*>& Elements() const { return elements_; }

    std::string Check() const override;

  private:
    std::string ReadField(const nlohmann::json& fields) override;
    void Bind() override;

    std::vector<std::string> defaults_;
    std::vector<std::string> paths_;
    std::size_t count_;
    std::vector<Element*> elements_;
};

// Numbered paths: NumberedPaths("Row", 3) is {"Row1", "Row2", "Row3"}.
std::vector<std::string> NumberedPaths(const std::string& prefix, int count);

}  // namespace vp
