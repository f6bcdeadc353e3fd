/*
 * Reads typed values from a screen's JSON fields without throwing on a missing key or a wrong
 * type. Each reader looks its key up through Field: an absent key quietly gives the fallback or an
 * empty list, while a value of the wrong type is also logged through Mistyped.
 */
#include "screens/FieldReaders.h"

#include "engine/Log.h"

namespace vp {

namespace {
// The pointer refers into fields, so it must not outlive it. A key set to JSON null counts as
// present and is reported as mistyped.
const nlohmann::json* Field(const nlohmann::json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    const auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

void Mistyped(std::string_view key, const char* wanted) {
    Log::Warning("Screen field \"" + std::string(key) + "\" is not " + wanted +
                 "; the default is kept");
}
}  // namespace

std::string ReadString(const nlohmann::json& fields, std::string_view key, std::string fallback) {
    const auto* f = Field(fields, key);
    if (f == nullptr) return fallback;
    if (!f->is_string()) {
        Mistyped(key, "a string");
        return fallback;
    }
    return f->get<std::string>();
}

float ReadFloat(const nlohmann::json& fields, std::string_view key, float fallback) {
    const auto* f = Field(fields, key);
    if (f == nullptr) return fallback;
    // Whole numbers pass too: 2 is read as 2.0.
    if (!f->is_number()) {
        Mistyped(key, "a number");
        return fallback;
    }
    return f->get<float>();
}

int ReadInt(const nlohmann::json& fields, std::string_view key, int fallback) {
    const auto* f = Field(fields, key);
    if (f == nullptr) return fallback;
    // The JSON type decides, not the value: 3 is accepted, but 3.0 is a floating-point number and
    // is refused.
    if (!f->is_number_integer()) {
        Mistyped(key, "a whole number");
        return fallback;
    }
    return f->get<int>();
}

bool ReadBool(const nlohmann::json& fields, std::string_view key, bool fallback) {
    const auto* f = Field(fields, key);
    if (f == nullptr) return fallback;
    // 0, 1 and "true" are not taken for booleans.
    if (!f->is_boolean()) {
        Mistyped(key, "true or false");
        return fallback;
    }
    return f->get<bool>();
}

Color ReadColor(const nlohmann::json& fields, std::string_view key, Color fallback) {
    const auto* f = Field(fields, key);
    if (f == nullptr) return fallback;
    if (f->is_string()) {
        // Text that does not parse as a colour falls through to the same warning as a value that
        // is not text.
        if (auto c = Color::Parse(f->get<std::string>())) return *c;
    }
    Mistyped(key, "a colour");
    return fallback;
}

std::vector<std::string> ReadStrings(const nlohmann::json& fields, std::string_view key) {
    std::vector<std::string> out;
    const auto* f = Field(fields, key);
    if (f == nullptr) return out;
    if (!f->is_array()) {
        Mistyped(key, "a list");
        return out;
    }
    // Bad entries are dropped one by one and the rest keep their order: ["a", 3, "b"] gives "a",
    // "b". Later entries move up, so an index may differ from the one in the file.
    for (const auto& item : *f) {
        if (item.is_string()) {
            out.push_back(item.get<std::string>());
        } else {
            Mistyped(key, "a list of strings");
        }
    }
    return out;
}

std::vector<long long> ReadIntegers(const nlohmann::json& fields, std::string_view key) {
    std::vector<long long> out;
    const auto* f = Field(fields, key);
    if (f == nullptr) return out;
    if (!f->is_array()) {
        Mistyped(key, "a list");
        return out;
    }
    // Filtered in the same way: [1, 2.5, 3] gives 1, 3.
    for (const auto& item : *f) {
        if (item.is_number_integer()) {
            out.push_back(item.get<long long>());
        } else {
            Mistyped(key, "a list of whole numbers");
        }
    }
    return out;
}

}  // namespace vp
