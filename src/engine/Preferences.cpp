#include "engine/Preferences.h"

#include <cstdlib>

#include "engine/PreferenceStore.h"

namespace vp {

namespace {
// Made on first use and never destroyed, so that a write during another object's destruction at
// exit still finds a store; the file itself is closed at exit (all writes are on disk already).
PreferenceStore& TheStore() {
    static PreferenceStore* store = [] {
        auto* s = new PreferenceStore();
        std::atexit([] { TheStore().Close(); });
        return s;
    }();
    return *store;
}
}  // namespace

void Preferences::Open(const std::string& path) {
    TheStore().Open(path);
}
void Preferences::OpenInMemory() {
    TheStore().OpenInMemory();
}
void Preferences::Close() {
    TheStore().Close();
}
std::int32_t Preferences::GetInt(std::string_view key) {
    return TheStore().GetInt(key);
}
void Preferences::SetInt(std::string_view key, std::int32_t value) {
    TheStore().SetInt(key, value);
}
std::string Preferences::GetString(std::string_view key) {
    return TheStore().GetString(key);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    TheStore().SetString(key, value);
}
bool Preferences::HasKey(std::string_view key) {
    return TheStore().HasKey(key);
}
std::string Preferences::FilePath() {
    return TheStore().FilePath().string();
}
bool Preferences::InMemory() {
    return TheStore().InMemory();
}

}  // namespace vp
