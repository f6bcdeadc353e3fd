#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/PrefKey.h"

namespace vp {

class PreferenceStore;
class StoreWriteObserver;

// The preference store: string keys (case-sensitive) to 32-bit integers or strings. An absent
// integer reads 0 and an absent string reads "". Every write is committed at once and is
// visible to every later read. Until Open is called the store lives in memory only.
//
// A key holds one value of one type: writing the other type replaces it, and reading a key as
// the other type gives that type's absent value (an integer key reads "" as a string, a string
// key reads 0 as an integer; nothing is converted). PreferenceStore.h has the full rules: the
// SQLite file, durability, two processes on one file, and what happens to a bad file.
//
// Keys are typed (PrefKey): a bare string is not a key here. The game's keys are declared once,
// with their types; a name computed at run time is made a key with PrefKey<T>::Raw(name).
class Preferences {
  public:
    // Opens (creating when needed) the store file. A damaged file is moved aside with one clear
    // log line and the store starts from defaults; a sound one that cannot be written is read
    // and the run keeps its changes in memory (SaveProblem says why); this never throws.
    static void Open(const std::string& path);
    // A fresh store in memory (tests, tools).
    static void OpenInMemory();
    // Closes the file; the store is then a fresh one in memory.
    static void Close();

    static std::int32_t GetInt(IntPrefKey key);
    static void SetInt(IntPrefKey key, std::int32_t value);
    static std::string GetString(StringPrefKey key);
    static void SetString(StringPrefKey key, std::string_view value);
    // Several strings written together: after a crash the store holds all of them or none.
    static void SetStrings(std::span<const std::pair<StringPrefKey, std::string_view>> entries);
    static void SetStrings(
        std::initializer_list<std::pair<StringPrefKey, std::string_view>> entries) {
        SetStrings(std::span(entries.begin(), entries.size()));
    }
    template <typename T>
    static bool HasKey(PrefKey<T> key) {
        return HasName(key.Name());
    }

    // The store file in use; "" while the store lives in memory.
    static std::string FilePath();
    static bool InMemory();
    // Why this run's changes do not reach the store file ("the disk is full"); "" while they do.
    // The run then plays on in memory over what the file held, and the file keeps its last
    // committed state.
    static std::string SaveProblem();
    static bool HasSaveProblem();
    // Writes of this run that did not reach the file, and why the last one did not.
    static std::uint64_t UnsavedWrites();
    static std::string UnsavedReason();

    // Tells observer of every write to the store file from now on (whatever file is opened
    // later); null for none. The program's start-up gives one when asked to keep a journal.
    static void SetWriteObserver(std::shared_ptr<StoreWriteObserver> observer);

    // The handle behind these functions, for tools that need more (PreferenceStore::Entries).
    static PreferenceStore& Store();

  private:
    static bool HasName(std::string_view name);
};

}  // namespace vp
