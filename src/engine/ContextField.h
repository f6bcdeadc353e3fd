#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace vp {

// A class-level value that lives in the current engine context: it reads and writes like the
// plain value it stands for (`GameRound::coins += won`, `if (CurrentPaytable)`,
// `CurrentPaytable->rows`), but every access goes to the value of the context in force, so two
// runs in one process keep their own and a fresh context starts from the value's default.
// Accessor is a function returning a reference to the value in the current context.
template <auto Accessor>
class ContextField {
  public:
    using Value = std::remove_reference_t<decltype(Accessor())>;

    Value& Ref() const { return Accessor(); }
    operator Value&() const { return Ref(); }

    template <class U>
    const ContextField& operator=(U&& value) const {
        Ref() = std::forward<U>(value);
        return *this;
    }
    const ContextField& operator=(const ContextField& other) const {
        Ref() = other.Ref();
        return *this;
    }
    template <class U>
    const ContextField& operator+=(U&& value) const {
        Ref() += std::forward<U>(value);
        return *this;
    }
    template <class U>
    const ContextField& operator-=(U&& value) const {
        Ref() -= std::forward<U>(value);
        return *this;
    }
    Value& operator++() const { return ++Ref(); }
    Value operator++(int) const { return Ref()++; }
    Value& operator--() const { return --Ref(); }
    Value operator--(int) const { return Ref()--; }

    // Pointers and optionals.
    decltype(auto) operator->() const requires(!std::is_arithmetic_v<Value>) {
        if constexpr (std::is_pointer_v<Value>) {
            return Ref();
        } else {
            return Ref().operator->();
        }
    }
    decltype(auto) operator*() const requires(!std::is_arithmetic_v<Value>) { return *Ref(); }
    explicit operator bool() const
        requires(!std::is_arithmetic_v<Value> && std::is_constructible_v<bool, Value&>) {
        return static_cast<bool>(Ref());
    }
    friend bool operator==(const ContextField& f,
                           std::nullptr_t) requires(!std::is_arithmetic_v<Value>) {
        return f.Ref() == nullptr;
    }
    template <class... A>
    decltype(auto) reset(A&&... a) const {
        return Ref().reset(std::forward<A>(a)...);
    }
    decltype(auto) get() const { return Ref().get(); }
    bool has_value() const { return Ref().has_value(); }
    template <class... A>
    decltype(auto) emplace(A&&... a) const {
        return Ref().emplace(std::forward<A>(a)...);
    }
    // Containers and texts.
    decltype(auto) begin() const { return Ref().begin(); }
    decltype(auto) end() const { return Ref().end(); }
    decltype(auto) size() const { return Ref().size(); }
    decltype(auto) empty() const { return Ref().empty(); }
    decltype(auto) clear() const { return Ref().clear(); }
    template <class... A>
    decltype(auto) push_back(A&&... a) const {
        return Ref().push_back(std::forward<A>(a)...);
    }
    template <class K>
    decltype(auto) operator[](K&& k) const {
        return Ref()[std::forward<K>(k)];
    }
};

}  // namespace vp
