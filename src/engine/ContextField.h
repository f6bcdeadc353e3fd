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

    const ContextField& operator=(Value value) const {
        Ref() = std::move(value);
        return *this;
    }
    template <class U>
    const ContextField& operator=(U&& value) const
        requires(!std::is_same_v<std::decay_t<U>, ContextField> &&
                 !std::is_same_v<std::decay_t<U>, Value>) {
        Ref() = std::forward<U>(value);
        return *this;
    }
    // One field is never assigned to another: that would read as the same value.
    ContextField& operator=(const ContextField&) = delete;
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

    // Pointers, owners and optionals.
    decltype(auto) operator->() const
        requires(std::is_pointer_v<Value> || requires(Value & v) { v.operator->(); }) {
        if constexpr (std::is_pointer_v<Value>) {
            return Ref();
        } else {
            return Ref().operator->();
        }
    }
    decltype(auto) operator*() const
        requires(!std::is_arithmetic_v<Value> && requires(Value & v) { *v; }) {
        return *Ref();
    }
    explicit operator bool() const
        requires(!std::is_arithmetic_v<Value> && std::is_constructible_v<bool, Value&>) {
        return static_cast<bool>(Ref());
    }
    template <class U>
    friend bool operator==(const ContextField& f, const U& other) requires(
        !std::is_arithmetic_v<Value> && !std::is_same_v<U, ContextField> &&
        !std::is_same_v<U, std::nullptr_t> && requires(const Value& v, const U& u) { v == u; }) {
        return f.Ref() == other;
    }
    friend bool operator==(const ContextField& f, std::nullptr_t) requires requires(Value& v) {
        v == nullptr;
    }
    { return f.Ref() == nullptr; }
    template <class... A>
    void reset(A&&... a) const requires requires(Value& v) {
        v.reset(std::forward<A>(a)...);
    }
    { Ref().reset(std::forward<A>(a)...); }
    auto get() const requires requires(Value& v) { v.get(); }
    { return Ref().get(); }
    bool has_value() const requires requires(Value& v) { v.has_value(); }
    { return Ref().has_value(); }
    // Containers and texts.
    auto begin() const requires requires(Value& v) { v.begin(); }
    { return Ref().begin(); }
    auto end() const requires requires(Value& v) { v.end(); }
    { return Ref().end(); }
    std::size_t size() const requires requires(Value& v) { v.size(); }
    { return Ref().size(); }
    bool empty() const requires requires(Value& v) { v.empty(); }
    { return Ref().empty(); }
    void clear() const requires requires(Value& v) { v.clear(); }
    { Ref().clear(); }
    template <class... A>
    void push_back(A&&... a) const requires requires(Value& v) {
        v.push_back(std::forward<A>(a)...);
    }
    { Ref().push_back(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) emplace_back(A&&... a) const requires requires(Value& v) {
        v.emplace_back(std::forward<A>(a)...);
    }
    { return Ref().emplace_back(std::forward<A>(a)...); }
    template <class K>
    decltype(auto) operator[](K&& k) const requires requires(Value& v) {
        v[std::forward<K>(k)];
    }
    { return Ref()[std::forward<K>(k)]; }
};

}  // namespace vp
