#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vp {

class StoreWriteObserver;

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
//   process with a handle on the same file. A batch may ask for less (Durability::System):
//   committed and visible all the same, and kept however the process ends, but on the device
//   only with the next write that is; a power cut before that may take it back (the file then
//   holds what came before it, whole). Reads always go to the file, so a write of another
//   process is seen at once. Keys and values are bound parameters, never SQL text.
// - Nothing here throws or crashes on a bad file. A file is set aside only when it is damaged:
//   SQLite finds it corrupt or not a database, its integrity check fails, it is another
//   program's database, or a directory or other non-file is in its place. It is then renamed to
//   "<name>.corrupt-YYYYMMDD-HHMMSS" with one warning line in the log, and a fresh store is made
//   in its place.
// - A store that is sound but cannot be written (a full disk, an I/O error, a read-only file or
//   file system, another program holding its lock, its write-ahead log not a file) is never set
//   aside nor changed: the run reads what the file holds (in place, or from a private copy when
//   SQLite cannot read it in place) and keeps its changes in memory, with one error line in the
//   log and SaveProblem() saying why. A file that fails while in use is handled the same way:
//   one error line, and the rest of the run goes on in memory from a copy of what the file held.
//   The file keeps its last committed state either way.
// - An observer, when one is given, is told of each write to a store file before its
//   transaction begins and after it ends (StoreWriteObserver).
class PreferenceStore {
  public:
    // A store in memory, empty.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    // The open store goes over whole (a run handing its store to the next); the other is left
    // with what this one held (an empty store in memory when it was just made).
    PreferenceStore(PreferenceStore&& other);
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;

    // Opens (creating when needed) the store file at path, closing what was open before.
    void Open(const std::filesystem::path& path);
    // A fresh, empty store in memory.
    void OpenInMemory();
    // Closes the file (all its writes are already on disk); the handle is then an empty store in
    // memory.
    void Close();

    // The setters return whether the value was kept as the store promises: committed to the
    // file, or held by a store opened in memory on purpose. False when the write failed (the
    // run then keeps it in memory, SaveProblem() says why) or when the value was refused.
    std::int32_t GetInt(std::string_view key);
    bool SetInt(std::string_view key, std::int32_t value);
    std::string GetString(std::string_view key);
    bool SetString(std::string_view key, std::string_view value);
    // Several strings in one committed transaction: after a crash the file holds all of them
    // or none (a bankroll and the record of the round it pays for, say).
    bool SetStrings(std::span<const std::pair<std::string_view, std::string_view>> entries);
    bool HasKey(std::string_view key);

    // --- record tables: tables of their own in the same file, beside the preferences ---
    //
    // A value bound to a parameter of a record statement, or read from a record table.
    using RecordValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
    using RecordRow = std::vector<RecordValue>;
    // A table the game keeps records in. `create` is fixed SQL text of the program (CREATE
    // TABLE / INDEX IF NOT EXISTS statements), never made from outside input.
    struct RecordTable {
        std::string name;
        int version = 1;
        std::string create;
    };
    // Makes the table in the open store at once and in every store opened after (also in
    // memory). Its name and version are kept in the file's table "record_tables"; a file whose
    // table has another version is logged once and used as it is. False when it could not be
    // made (a store that cannot be written keeps it in memory, as it does its preferences).
    bool AddRecordTable(const RecordTable& table);

    // Preferences and record statements committed in one transaction: after a crash the file
    // holds all of them or none. A statement is fixed SQL text of the program with `?N`
    // parameters; its values are always bound, never written into the text.
    // How far a write has gone when it returns.
    enum class Durability {
        // On the device: it outlives a power cut. What every setter does.
        Device,
        // With the operating system: it outlives the process, however it ends (a kill
        // included), and reaches the device with the next Device write. For writes that cost
        // nothing when a power cut takes them back, at a fraction of the time (no wait for the
        // device).
        System,
    };

    class Batch {
      public:
        void SetString(std::string_view key, std::string_view value);
        void SetInt(std::string_view key, std::int32_t value);
        void Execute(std::string_view sql, RecordRow values);
        bool Empty() const { return entries_.empty() && statements_.empty(); }
        void SetDurability(Durability d) { durability_ = d; }
        Durability GetDurability() const { return durability_; }

      private:
        friend class PreferenceStore;
        struct Entry {
            std::string key;
            std::variant<std::int32_t, std::string> value;
        };
        struct Statement {
            std::string sql;
            RecordRow values;
        };
        std::vector<Entry> entries_;
        std::vector<Statement> statements_;
        Durability durability_ = Durability::Device;
    };
    // No write of this handle waits for more than this, whatever file is opened later (Device
    // unless set): a run that stands for no player's play (a simulation) may write at System
    // throughout.
    void SetDurabilityLimit(Durability limit);
    // Commits the batch. When a record statement itself is refused (its table does not fit, a
    // constraint), the preferences of the batch are still committed, without the records, with
    // an error line in the log: a record never costs the bankroll. The return says whether the
    // preferences were kept as the store promises.
    bool Write(const Batch& batch);
    // Runs a reading statement (fixed SQL text, bound values) and hands each row to `row`.
    // False when it failed (a missing table, say): rows already handed stay handed.
    bool Query(std::string_view sql, const RecordRow& values,
               const std::function<void(const RecordRow&)>& row);

    // A key's value as SQLite holds it, whatever its type: for readers that must not mistake a
    // value written in another type (by hand, by a tool) for an absent one. A text is its bytes.
    struct StoredValue {
        enum class Type { Integer, Real, Text };
        Type type = Type::Text;
        std::int64_t integer = 0;
        double real = 0;
        std::string text;
    };
    std::optional<StoredValue> Stored(std::string_view key);

    // Every entry, keys in byte order (tools that show or check a store; the game never lists).
    struct Entry {
        std::string key;
        std::variant<std::int32_t, std::string> value;
    };
    std::vector<Entry> Entries();

    // The file in use; empty while the store lives in memory (also after a fall-back to memory).
    std::filesystem::path FilePath() const;
    bool InMemory() const;
    // Why this run's changes do not reach the store file, in a few words for the player ("the
    // disk is full"); "" while they do, and for a store opened in memory on purpose.
    std::string SaveProblem() const;
    bool HasSaveProblem() const;
    // True when a store file is there but nothing of it could be read: the run started from
    // defaults (in memory; the file is left as it is).
    bool Unread() const;
    // Writes through this handle that were not kept as promised (whatever was opened since): a
    // command that made any has failed, whatever else it did. The reason is that of the last.
    std::uint64_t UnsavedWrites() const;
    std::string UnsavedReason() const;
    // How long a read or write waits for another program holding the file's lock (10 s unless
    // set; tests shorten it).
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    // The observer told of this handle's writes to its file, whatever is opened later; null for
    // none (the default).
    void SetWriteObserver(std::shared_ptr<StoreWriteObserver> observer);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vp
