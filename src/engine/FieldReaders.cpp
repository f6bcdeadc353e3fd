/*
 * Turns entries of a JSON object into typed values, so that a missing or mistyped entry costs at
 * most a log warning. The public readers hand a kind test and its wording to ReadOne or ReadList,
 * which look the key up through Field and report a wrong kind through Mistyped. ReadColor does
 * these steps itself, because a string can still fail to be a colour.
 */
#include "engine/FieldReaders.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Log.h"

namespace vp {

namespace {
// Gives nullptr for a missing key and also when fields is not an object, so null fields read as
// absent, without a warning. The pointer reaches into fields and must not outlive it.
const nlohmann::json* Field(const nlohmann::json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    const auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

void Mistyped(std::string_view key, const char* wanted) {
    Log::Warning("Screen field \"" + std::string(key) + "\" is not " + wanted +
                 "; the default is kept");
}

// A field of one JSON kind: absent keeps the fallback quietly, another kind with a warning.
template <class T, class IsKind>
T ReadOne(const nlohmann::json& fields, std::string_view key, T fallback, IsKind isKind,
          const char* wanted) {
    const auto* f = Field(fields, key);
    if (f == nullptr) return fallback;
    // Tested before get, which throws on a mismatched kind. A key present with the value null is
    // warned about here, unlike an absent one.
    if (!isKind(*f)) {
        Mistyped(key, wanted);
        return fallback;
    }
    return f->get<T>();
}

// A list of one JSON kind: absent or not a list reads empty; items of another kind are left out
// with a warning each.
template <class T, class IsKind>
std::vector<T> ReadList(const nlohmann::json& fields, std::string_view key, IsKind isKind,
                        const char* wanted) {
    std::vector<T> out;
    const auto* f = Field(fields, key);
    if (f == nullptr) return out;
    if (!f->is_array()) {
        Mistyped(key, "a list");
        return out;
    }
    for (const auto& item : *f) {
        if (isKind(item)) {
            out.push_back(item.get<T>());
        } else {
            Mistyped(key, wanted);
        }
    }
    return out;
}
}  // namespace

std::string ReadString(const nlohmann::json& fields, std::string_view key, std::string fallback) {
    return ReadOne(
        fields, key, std::move(fallback), [](const auto& f) { return f.is_string(); }, "a string");
}

// Whole numbers pass the test too: 3 reads as 3.0.
float ReadFloat(const nlohmann::json& fields, std::string_view key, float fallback) {
    return ReadOne(
        fields, key, fallback, [](const auto& f) { return f.is_number(); }, "a number");
}

// A value written 2.0 is parsed as a float, so it is refused and the fallback stays.
int ReadInt(const nlohmann::json& fields, std::string_view key, int fallback) {
    return ReadOne(
        fields, key, fallback, [](const auto& f) { return f.is_number_integer(); },
        "a whole number");
}

bool ReadBool(const nlohmann::json& fields, std::string_view key, bool fallback) {
    return ReadOne(
        fields, key, fallback, [](const auto& f) { return f.is_boolean(); }, "true or false");
}

Color ReadColor(const nlohmann::json& fields, std::string_view key, Color fallback) {
    const auto* f = Field(fields, key);
    if (f == nullptr) return fallback;
    if (f->is_string()) {
        // A string that does not parse falls through to the warning below.
        if (auto c = Color::Parse(f->get<std::string>())) return *c;
    }
    Mistyped(key, "a colour");
    return fallback;
}

std::vector<std::string> ReadStrings(const nlohmann::json& fields, std::string_view key) {
    return ReadList<std::string>(
        fields, key, [](const auto& item) { return item.is_string(); }, "a list of strings");
}

std::vector<long long> ReadIntegers(const nlohmann::json& fields, std::string_view key) {
    return ReadList<long long>(
        fields, key, [](const auto& item) { return item.is_number_integer(); },
        "a list of whole numbers");
}

}  // namespace vp
