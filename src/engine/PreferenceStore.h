#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vp {

// One handle on a preference store: string keys (case-sensitive, compared byte for byte) to
// 32-bit integers or strings, kept in an SQLite file. `Preferences` is the process-wide store the
// game uses; this class is the handle behind it, also usable on its own (tools, tests that need
// two handles on one file).
//
// Semantics:
// - An absent integer reads 0, an absent string reads "".
// - A key holds one value of one type. Writing an integer to a key that holds a string replaces
//   the string, and the other way round. Reading a key as the other type gives that type's
//   absent value: an integer key read as a string gives "", a string key read as an integer
//   gives 0 (even when the text is "123"; nothing is converted).
// - Every write is its own committed transaction (WAL, synchronous=FULL): once a setter returns,
//   the value is on the device and visible to every later read, in this process and in any other
//   process with a handle on the same file. Reads always go to the file, so a write of another
//   process is seen at once. Keys and values are bound parameters, never SQL text.
// - Nothing here throws or crashes on a bad file. On opening, a file that is not a valid store
//   (zeroed, truncated, random bytes, another program's database, unreadable, a directory or other
//   non-file in its place) is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" with one warning line in
//   the log, and a fresh store is made in its place. When no file can be used at all (the
//   location cannot be written, the set-aside fails), the store lives in memory for this run,
//   again with one log line. A file that goes bad while in use (disk full, I/O error, another
//   program breaking it) is handled the same way: one error line, and the run goes on in memory
//   from a copy of what could still be read.
// - With the environment variable VPOKER_STORE_JOURNAL naming a file, each write to a store file
//   is noted there before its transaction begins and after it commits (crash tests read it).
class PreferenceStore {
  public:
    // A store in memory, empty.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (creating when needed) the store file at path, closing what was open before.
    void Open(const std::filesystem::path& path);
    // A fresh, empty store in memory.
    void OpenInMemory();
    // Closes the file (all its writes are already on disk); the handle is then an empty store in
    // memory.
    void Close();

    std::int32_t GetInt(std::string_view key);
    void SetInt(std::string_view key, std::int32_t value);
    std::string GetString(std::string_view key);
    void SetString(std::string_view key, std::string_view value);
    // Several strings in one committed transaction: after a crash the file holds all of them
    // or none (a bankroll and the record of the round it pays for, say).
    void SetStrings(std::span<const std::pair<std::string_view, std::string_view>> entries);
    bool HasKey(std::string_view key);

    // Every entry, keys in byte order (tools that show or check a store; the game never lists).
    struct Entry {
        std::string key;
        std::variant<std::int32_t, std::string> value;
    };
    std::vector<Entry> Entries();

    // The file in use; empty while the store lives in memory (also after a fall-back to memory).
    std::filesystem::path FilePath() const;
    bool InMemory() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vp
