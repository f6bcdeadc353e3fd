#include "engine/Preferences.h"

#include "engine/EngineContext.h"
#include "engine/PreferenceStore.h"

namespace vp {

namespace {
// Made on first use. Its file is closed when the process exits; every write is on disk already.
PreferenceStore& TheStore() {
    return EngineContext::Current().Get<PreferenceStore>();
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
void Preferences::SetStrings(
    std::span<const std::pair<std::string_view, std::string_view>> entries) {
    TheStore().SetStrings(entries);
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

std::string Preferences::SaveProblem() {
    return TheStore().SaveProblem();
}
bool Preferences::HasSaveProblem() {
    return TheStore().HasSaveProblem();
}
std::uint64_t Preferences::UnsavedWrites() {
    return TheStore().UnsavedWrites();
}
std::string Preferences::UnsavedReason() {
    return TheStore().UnsavedReason();
}

PreferenceStore& Preferences::Store() {
    return TheStore();
}

}  // namespace vp
