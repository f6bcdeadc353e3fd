/*
 * Forwards the static preference calls to the PreferenceStore that the current EngineContext hands
 * out, so they share one open file and one save status. Typed keys end here: the store is given
 * only a key's name, while the key's type has already picked the integer or the string call.
 * PrefKey's own Get and Set come back through the same functions, so both routes reach the same
 * entries.
 */
#include "engine/Preferences.h"

#include <vector>

#include "engine/EngineContext.h"
#include "engine/PreferenceStore.h"

namespace vp {

namespace {
// Made on first use. Its file is closed when the process exits; every write is on disk already.
PreferenceStore& TheStore() {
    // Looked up on each call: a cached reference would stay with the earlier context's store once
    // another context became current.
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
std::int32_t Preferences::GetInt(IntPrefKey key) {
    return TheStore().GetInt(key.Name());
}
void Preferences::SetInt(IntPrefKey key, std::int32_t value) {
    // The store's result is dropped, so a caller learns of a failed write from SaveProblem or
    // UnsavedWrites.
    TheStore().SetInt(key.Name(), value);
}
std::string Preferences::GetString(StringPrefKey key) {
    return TheStore().GetString(key.Name());
}
void Preferences::SetString(StringPrefKey key, std::string_view value) {
    TheStore().SetString(key.Name(), value);
}
void Preferences::SetStrings(std::span<const std::pair<StringPrefKey, std::string_view>> entries) {
    // The store's transaction takes names: a handful of entries, copied as views.
    std::vector<std::pair<std::string_view, std::string_view>> named;
    named.reserve(entries.size());
    for (const auto& [key, value] : entries) named.emplace_back(key.Name(), value);
    // One call for the whole list: a SetString per entry would commit each alone, and a crash
    // could keep only some.
    TheStore().SetStrings(named);
}
bool Preferences::HasName(std::string_view name) {
    return TheStore().HasKey(name);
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

void Preferences::SetWriteObserver(std::shared_ptr<StoreWriteObserver> observer) {
    TheStore().SetWriteObserver(std::move(observer));
}

PreferenceStore& Preferences::Store() {
    return TheStore();
}

template <typename T>
T PrefKey<T>::Get() const {
    // Chosen at compile time, since the two getters return different types and a plain if would
    // need both branches to compile for each T.
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return Preferences::GetInt(*this);
    } else {
        return Preferences::GetString(*this);
    }
}
template <typename T>
void PrefKey<T>::Set(Argument value) const {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        Preferences::SetInt(*this, value);
    } else {
        Preferences::SetString(*this, value);
    }
}
// The template bodies are in this file, so other files can link only to the types instantiated
// here.
template class PrefKey<std::int32_t>;
template class PrefKey<std::string>;

}  // namespace vp
