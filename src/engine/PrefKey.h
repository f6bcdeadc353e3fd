#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace vp {

// A key of the preference store with the type of the value it holds: PrefKey<std::int32_t> or
// PrefKey<std::string>. Preferences takes nothing else, so that a key is spelled once, where it
// is declared, and read and written only as its own type.
//
// A key is a compile-time constant: `inline constexpr PrefKey<std::int32_t> sound{"IsSoundOn"};`,
// read and written as `sound.Get()` and `sound.Set(1)` (the same as Preferences::GetInt(sound)).
// A name made at run time ("ShowBadge_" + a mode id, a name typed on the command line) goes
// through Raw(), which takes a name that outlives the key: a named string, not a temporary.
template <typename T>
class PrefKey {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string>,
                  "the store holds 32-bit integers and strings only");

  public:
    using Value = T;
    // What a write takes: an integer, or any text.
    using Argument = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

    consteval explicit PrefKey(std::string_view name) : name_(name) {}

    // A key whose name is computed. The key refers to the name: keep the name alive while the
    // key is used.
    static constexpr PrefKey Raw(std::string_view name) { return PrefKey(name, RawTag{}); }
    // A temporary name would be gone before the key is used.
    static PrefKey Raw(std::string&& name) = delete;
    // A name known when the code is written is a key of its own: declare it as a constant.
    template <std::size_t N>
    static PrefKey Raw(const char (&name)[N]) = delete;

    constexpr std::string_view Name() const { return name_; }
    // The process-wide store's value under this key, and a write to it (Preferences.cpp).
    T Get() const;
    void Set(Argument value) const;
    constexpr bool operator==(const PrefKey&) const = default;

  private:
    struct RawTag {};
    constexpr PrefKey(std::string_view name, RawTag) : name_(name) {}

    std::string_view name_;
};

// Get and Set are made once, in Preferences.cpp.
extern template class PrefKey<std::int32_t>;
extern template class PrefKey<std::string>;

using IntPrefKey = PrefKey<std::int32_t>;
using StringPrefKey = PrefKey<std::string>;

}  // namespace vp
