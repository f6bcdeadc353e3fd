// Interim in-memory store; the SQLite-backed store replaces this file.
#include "engine/Preferences.h"

#include <map>

namespace vp {

namespace {
struct Store {
    std::map<std::string, std::int32_t, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
};
Store& TheStore() {
    static Store s;
    return s;
}
}  // namespace

void Preferences::Open(const std::string&) {
    TheStore() = Store{};
}
void Preferences::OpenInMemory() {
    TheStore() = Store{};
}
void Preferences::Close() {}
std::int32_t Preferences::GetInt(std::string_view key) {
    auto it = TheStore().ints.find(key);
    return it == TheStore().ints.end() ? 0 : it->second;
}
void Preferences::SetInt(std::string_view key, std::int32_t value) {
    TheStore().ints[std::string(key)] = value;
}
std::string Preferences::GetString(std::string_view key) {
    auto it = TheStore().strings.find(key);
    return it == TheStore().strings.end() ? std::string() : it->second;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    TheStore().strings[std::string(key)] = std::string(value);
}
bool Preferences::HasKey(std::string_view key) {
    return TheStore().ints.count(key) > 0 || TheStore().strings.count(key) > 0;
}

}  // namespace vp
