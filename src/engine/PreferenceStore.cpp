#include "engine/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace vp {

namespace fs = std::filesystem;

namespace {

// "VPKR": marks a file as a vpoker preference store, so that another program's database in its
// place is recognised and set aside rather than written into.
constexpr std::int32_t kApplicationId = 0x56504B52;
constexpr int kSchemaVersion = 1;
// How long a write or read waits for another process holding the file's lock.
constexpr int kBusyTimeoutMs = 10000;

// The store's one table. Keys and strings are blobs: compared byte for byte (case-sensitive, any
// byte allowed), never reinterpreted as text. Exactly one of the two value columns is set.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key BLOB PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value BLOB,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT int_value, text_value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertInt =
    "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL) "
    "ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
constexpr const char* kUpsertText =
    "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, NULL, ?2) "
    "ON CONFLICT (key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";

enum class OpenResult {
    Ok,
    Corrupt,   // a file is there but is not a usable store: set it aside
    ReadOnly,  // a valid store that cannot be written: read it, keep changes in memory
    Unusable,  // no store can be made or reached here: memory
};

// The path with a suffix appended to its file name ("prefs.sqlite" + "-wal").
fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

std::string StampNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::Now());
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

const char* BlobOrEmpty(std::string_view s) {
    return s.data() != nullptr ? s.data() : "";
}

// The write journal: with VPOKER_STORE_JOURNAL naming a file, every write to a store file is
// noted there as "begin\t<key>\t<value>" lines before its transaction and "done" after its
// commit, so that a test that kills the program can tell the last value it committed (a line
// written survives the process, whatever kills it). Off unless the variable is set.
class Journal {
  public:
    static Journal& Get() {
        static Journal j;
        return j;
    }
    bool On() const { return fd_ >= 0; }
    void Begin(std::string_view key, std::string_view value) {
        std::string line = "begin\t";
        Escaped(line, key);
        line += '\t';
        Escaped(line, value);
        line += '\n';
        Put(line);
    }
    void Done() { Put("done\n"); }

  private:
    Journal() {
        const char* path = std::getenv("VPOKER_STORE_JOURNAL");
        if (path != nullptr && *path != '\0')
            fd_ = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }
    static void Escaped(std::string& out, std::string_view text) {
        for (const char c : text) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else {
                out += c;
            }
        }
    }
    void Put(std::string_view line) const {
        // One write call per line: lines of two processes never interleave.
        [[maybe_unused]] const ssize_t n = ::write(fd_, line.data(), line.size());
    }
    int fd_ = -1;
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

struct PreferenceStore::Impl {
    std::mutex mutex;
    sqlite3* db = nullptr;
    fs::path path;  // empty: in memory
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsertInt = nullptr;
    sqlite3_stmt* upsertText = nullptr;

    ~Impl() { CloseDb(); }

    void CloseDb() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsertInt);
        sqlite3_finalize(upsertText);
        select = upsertInt = upsertText = nullptr;
        // close_v2 never fails for a busy handle; the statements are finalised above anyway.
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
    }

    std::string Error() const {
        if (db == nullptr) return "out of memory";
        return sqlite3_errmsg(db);
    }

    // Runs SQL without parameters (fixed text only), stepping through its rows; the first column
    // of the first row goes to firstRow when asked. Returns the SQLite result code.
    int Exec(const char* sql, std::string* firstRow = nullptr) {
        Statement s;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        bool first = true;
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            if (first && firstRow != nullptr) {
                const unsigned char* t = sqlite3_column_text(s.stmt, 0);
                *firstRow = t != nullptr ? reinterpret_cast<const char*>(t) : "";
            }
            first = false;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Prepare() {
        const unsigned flags = SQLITE_PREPARE_PERSISTENT;
        int rc = sqlite3_prepare_v3(db, kSelect, -1, flags, &select, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, kUpsertInt, -1, flags, &upsertInt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, kUpsertText, -1, flags, &upsertText, nullptr);
        return rc;
    }

    void FinalizeStatements() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsertInt);
        sqlite3_finalize(upsertText);
        select = upsertInt = upsertText = nullptr;
    }

    // Replaces the (closed) store by one in memory, filled with a copy of the handle `from` when
    // given and readable; `from` is closed afterwards. Logs only when not even that can be made.
    void UseMemory(sqlite3* from = nullptr) {
        CloseDb();
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK) {
            bool copied = false;
            if (from != nullptr) {
                if (sqlite3_backup* b = sqlite3_backup_init(db, "main", from, "main")) {
                    copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
                    sqlite3_backup_finish(b);
                }
            }
            if (!copied || Exec(kCreateTable) != SQLITE_OK || Prepare() != SQLITE_OK) {
                // No copy, half a copy or a copy whose table does not fit: start empty.
                FinalizeStatements();
                Exec("DROP TABLE IF EXISTS prefs");
                if (Exec(kCreateTable) != SQLITE_OK || Prepare() != SQLITE_OK) CloseDb();
            }
        } else {
            CloseDb();
        }
        if (from != nullptr) sqlite3_close_v2(from);
        if (db == nullptr)
            Log::Error("preferences: out of memory; preferences are not kept in this run");
    }

    static OpenResult Classify(int rc, bool fileExists) {
        switch (rc & 0xff) {
            case SQLITE_OK:
                return OpenResult::Ok;
            case SQLITE_CORRUPT:
            case SQLITE_NOTADB:
            case SQLITE_FORMAT:
            case SQLITE_SCHEMA:
            case SQLITE_ERROR:  // statements that do not fit the file's tables
                return fileExists ? OpenResult::Corrupt : OpenResult::Unusable;
            case SQLITE_CANTOPEN:
            case SQLITE_IOERR:
            case SQLITE_PERM:
            case SQLITE_AUTH:
                return fileExists ? OpenResult::Corrupt : OpenResult::Unusable;
            case SQLITE_READONLY:
                return fileExists ? OpenResult::ReadOnly : OpenResult::Unusable;
            default:  // busy past the timeout, disk full, no memory, ...
                return OpenResult::Unusable;
        }
    }

    // Tries to open a store file at p, waiting out other processes: the busy handler does not
    // cover every step (a journal-mode switch, or a reader that must wait for another process's
    // recovery, answers "busy" at once), so a busy open is retried until the same timeout.
    OpenResult TryOpen(const fs::path& p, std::string& reason) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        for (int attempt = 0;; ++attempt) {
            int rc = SQLITE_OK;
            reason.clear();
            const OpenResult r = TryOpenOnce(p, reason, rc);
            const int primary = rc & 0xff;
            if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
                std::chrono::steady_clock::now() >= deadline) {
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(2 + 2 * attempt, 50)));
        }
    }

    // One try; leaves db open and prepared on Ok, closed otherwise, with the SQLite code in rc.
    OpenResult TryOpenOnce(const fs::path& p, std::string& reason, int& rcOut) {
        std::error_code ec;
        const fs::file_status st = fs::status(p, ec);
        const bool exists = !ec && fs::exists(st);
        if (exists && !fs::is_regular_file(st)) {
            reason =
                fs::is_directory(st) ? "a directory is in its place" : "it is not a regular file";
            return OpenResult::Corrupt;
        }
        if (exists) {
            // Check that the file can be read before SQLite tries: a file that cannot be read is
            // reported as such rather than as whatever SQLite makes of it.
            const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                reason = std::string("it cannot be read: ") + std::strerror(errno);
                return OpenResult::Corrupt;
            }
            ::close(fd);
        }
        int& rc = rcOut;
        rc = sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            reason = Error();
            CloseDb();
            return Classify(rc, exists);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = Setup(reason);
        if (rc != SQLITE_OK) {
            if (reason.empty()) reason = Error();
            Exec("ROLLBACK");
            CloseDb();
            return Classify(rc, exists || fs::exists(p, ec));
        }
        if (sqlite3_db_readonly(db, "main") == 1) {
            CloseDb();
            return OpenResult::ReadOnly;
        }
        path = p;
        return OpenResult::Ok;
    }

    // Whether the file is one of our stores (or a new, empty database); reads only. fresh, when
    // asked, tells a database that has yet to be made a store.
    int CheckIdentity(std::string& reason, bool* fresh = nullptr) {
        // Both in one read transaction, so that a store another process is making at this moment
        // is seen either wholly made or not at all.
        const bool own = sqlite3_get_autocommit(db) != 0;
        std::string appId;
        std::string tables;
        int rc = own ? Exec("BEGIN") : SQLITE_OK;
        if (rc == SQLITE_OK) rc = Exec("PRAGMA application_id", &appId);
        if (rc == SQLITE_OK) rc = Exec("SELECT count(*) FROM sqlite_schema", &tables);
        if (own) {
            const int end = Exec(rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
            if (rc == SQLITE_OK) rc = end;
        }
        if (rc != SQLITE_OK) return rc;
        const bool isNew = appId == "0" && tables == "0";
        if (!isNew && appId != std::to_string(kApplicationId)) {
            reason = "it is another program's database";
            return SQLITE_NOTADB;
        }
        if (fresh != nullptr) *fresh = isNew;
        return SQLITE_OK;
    }

    // Identity, journal mode, durability, integrity and the table, on a freshly opened handle.
    int Setup(std::string& reason) {
        // Identify the file before anything writes to it: switching the journal mode rewrites the
        // header, and another program's database must be set aside exactly as it was.
        int rc = CheckIdentity(reason);
        if (rc != SQLITE_OK) return rc;
        std::string mode;
        rc = Exec("PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return rc;
        rc = Exec("PRAGMA synchronous=FULL");
        if (rc != SQLITE_OK) return rc;
        // Check and, for a new file, initialise inside one write transaction, so that two
        // processes creating the store at once cannot see each other's half-made file.
        rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        std::string check;
        rc = Exec("PRAGMA quick_check", &check);
        if (rc != SQLITE_OK) return rc;
        if (check != "ok") {
            reason = "it failed its integrity check: " + check;
            return SQLITE_CORRUPT;
        }
        // Again inside the transaction: another process may have made the store meanwhile.
        bool fresh = false;
        rc = CheckIdentity(reason, &fresh);
        if (rc != SQLITE_OK) return rc;
        if (fresh) {
            const std::string init = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                     "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                     ";";
            rc = sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        rc = Exec(kCreateTable);
        if (rc != SQLITE_OK) return rc;
        rc = Exec("COMMIT");
        if (rc != SQLITE_OK) return rc;
        rc = Prepare();
        if (rc != SQLITE_OK) reason = "its table does not fit: " + Error();
        return rc;
    }

    // Renames a bad store (and its write-ahead log) out of the way. Logs the one line.
    bool MoveAside(const fs::path& p, const std::string& reason) {
        const std::string base = p.string() + ".corrupt-" + StampNow();
        fs::path target = base;
        std::error_code ec;
        for (int n = 2; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) {
            target = base + "-" + std::to_string(n);
        }
        fs::rename(p, target, ec);
        if (ec) {
            Log::Error("preferences: " + p.string() + " is not a usable store (" + reason +
                       ") and cannot be moved aside (" + ec.message() +
                       "); this run keeps its preferences in memory only");
            return false;
        }
        std::error_code ignored;
        for (const char* side : {"-wal", "-journal"}) {
            if (fs::exists(WithSuffix(p, side), ignored)) {
                fs::rename(WithSuffix(p, side), WithSuffix(target, side), ignored);
            }
        }
        fs::remove(WithSuffix(p, "-shm"), ignored);
        Log::Warning("preferences: " + p.string() + " is not a usable store (" + reason +
                     "); moved it aside to " + target.string() + " and starting from defaults");
        return true;
    }

    void Open(const fs::path& p) {
        CloseDb();
        bool movedAside = false;
        for (;;) {
            std::string reason;
            const OpenResult r = TryOpen(p, reason);
            if (r == OpenResult::Ok) return;
            if (r == OpenResult::Corrupt && !movedAside) {
                movedAside = true;
                if (MoveAside(p, reason)) continue;
                UseMemory();
                return;
            }
            if (r == OpenResult::ReadOnly) {
                sqlite3* ro = nullptr;
                if (sqlite3_open_v2(p.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                    sqlite3_close_v2(ro);
                    ro = nullptr;
                } else {
                    sqlite3_busy_timeout(ro, kBusyTimeoutMs);
                }
                Log::Error(
                    "preferences: " + p.string() +
                    " cannot be written; this run reads it but keeps its changes in memory only");
                UseMemory(ro);
                return;
            }
            Log::Error("preferences: cannot use " + p.string() + " (" + reason +
                       "); this run keeps its preferences in memory only");
            UseMemory();
            return;
        }
    }

    // A read or write on the file failed: one line, and the rest of the run in memory, starting
    // from a copy of what the file still gives.
    void Degrade(const char* what) {
        const std::string where = path.empty() ? std::string("the in-memory store") : path.string();
        Log::Error(std::string("preferences: cannot ") + what + " " + where + " (" + Error() +
                   "); this run keeps its preferences in memory from now on");
        FinalizeStatements();
        sqlite3* old = db;
        db = nullptr;
        UseMemory(old);
    }

    // Looks up a key; returns the SQLite code of the step (SQLITE_OK when done).
    int Lookup(std::string_view key, std::optional<std::int32_t>& i, std::optional<std::string>& s,
               bool& found) {
        i.reset();
        s.reset();
        found = false;
        if (select == nullptr) return SQLITE_OK;
        int rc = sqlite3_bind_blob64(select, 1, BlobOrEmpty(key), key.size(), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_step(select);
        if (rc == SQLITE_ROW) {
            found = true;
            if (sqlite3_column_type(select, 0) == SQLITE_INTEGER) {
                i = static_cast<std::int32_t>(sqlite3_column_int64(select, 0));
            } else if (sqlite3_column_type(select, 1) != SQLITE_NULL) {
                const void* b = sqlite3_column_blob(select, 1);
                const int n = sqlite3_column_bytes(select, 1);
                s = b != nullptr
                        ? std::string(static_cast<const char*>(b), static_cast<std::size_t>(n))
                        : std::string();
            }
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Runs one step (a read or a write) again while another process holds the file, for at most
    // the busy timeout: in WAL mode a reader can be told "busy" at once while another process
    // recovers the log, and the busy handler does not retry that case.
    template <typename Step>
    static int Patiently(Step step) {
        int rc = step();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        for (int attempt = 0; ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) &&
                              std::chrono::steady_clock::now() < deadline;
             ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 + attempt, 20)));
            rc = step();
        }
        return rc;
    }

    void Get(std::string_view key, std::optional<std::int32_t>& i, std::optional<std::string>& s,
             bool& found) {
        if (Patiently([&] { return Lookup(key, i, s, found); }) == SQLITE_OK) return;
        Degrade("read");
        Lookup(key, i, s, found);
    }

    // One write; SQLITE_OK when done, SQLITE_TOOBIG (nothing written) for a key or value beyond
    // SQLite's length limit.
    int WriteOnce(sqlite3_stmt* stmt, std::string_view key, const std::int32_t* iv,
                  std::string_view sv) {
        if (stmt == nullptr) return SQLITE_OK;
        int rc = sqlite3_bind_blob64(stmt, 1, BlobOrEmpty(key), key.size(), SQLITE_STATIC);
        if (rc == SQLITE_OK) {
            rc = iv != nullptr
                     ? sqlite3_bind_int64(stmt, 2, *iv)
                     : sqlite3_bind_blob64(stmt, 2, BlobOrEmpty(sv), sv.size(), SQLITE_STATIC);
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    void Write(bool isInt, std::string_view key, std::int32_t iv, std::string_view sv) {
        Journal& journal = Journal::Get();
        const bool noted = journal.On() && !path.empty();
        if (noted) journal.Begin(key, isInt ? std::to_string(iv) : std::string(sv));
        WriteNow(isInt, key, iv, sv);
        if (noted) journal.Done();
    }

    void WriteNow(bool isInt, std::string_view key, std::int32_t iv, std::string_view sv) {
        auto once = [&] {
            return WriteOnce(isInt ? upsertInt : upsertText, key, isInt ? &iv : nullptr, sv);
        };
        const int rc = Patiently(once);
        if (rc == SQLITE_OK) return;
        if ((rc & 0xff) == SQLITE_TOOBIG) {
            // The file is fine; only this one value cannot be kept.
            Log::Error("preferences: a " + std::to_string(key.size() + sv.size()) +
                       "-byte entry is too large for the store; it is not kept");
            return;
        }
        Degrade("write to");
        once();
    }

    // One transaction over several string writes; SQLITE_OK when all are committed, else
    // nothing of it is.
    int WriteTogetherOnce(std::span<const std::pair<std::string_view, std::string_view>> entries) {
        if (upsertText == nullptr) return SQLITE_OK;
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        for (const auto& [key, value] : entries) {
            rc = WriteOnce(upsertText, key, nullptr, value);
            if (rc != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
        return rc;
    }

    void WriteTogether(std::span<const std::pair<std::string_view, std::string_view>> entries) {
        Journal& journal = Journal::Get();
        const bool noted = journal.On() && !path.empty();
        if (noted)
            for (const auto& [key, value] : entries) journal.Begin(key, value);
        WriteTogetherNow(entries);
        if (noted) journal.Done();
    }

    void WriteTogetherNow(std::span<const std::pair<std::string_view, std::string_view>> entries) {
        auto once = [&] { return WriteTogetherOnce(entries); };
        const int rc = Patiently(once);
        if (rc == SQLITE_OK) return;
        if ((rc & 0xff) == SQLITE_TOOBIG) {
            Log::Error("preferences: an entry is too large for the store; the " +
                       std::to_string(entries.size()) + " entries written with it are not kept");
            return;
        }
        Degrade("write to");
        once();
    }
};

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>()) {
    impl_->UseMemory();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Open(const fs::path& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->Open(path);
}

void PreferenceStore::OpenInMemory() {
    std::lock_guard lock(impl_->mutex);
    impl_->CloseDb();
    impl_->UseMemory();
}

void PreferenceStore::Close() {
    OpenInMemory();
}

std::int32_t PreferenceStore::GetInt(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    std::optional<std::int32_t> i;
    std::optional<std::string> s;
    bool found = false;
    impl_->Get(key, i, s, found);
    return i.value_or(0);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write(true, key, value, {});
}

std::string PreferenceStore::GetString(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    std::optional<std::int32_t> i;
    std::optional<std::string> s;
    bool found = false;
    impl_->Get(key, i, s, found);
    return s.value_or(std::string());
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write(false, key, 0, value);
}

void PreferenceStore::SetStrings(
    std::span<const std::pair<std::string_view, std::string_view>> entries) {
    std::lock_guard lock(impl_->mutex);
    impl_->WriteTogether(entries);
}

bool PreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    std::optional<std::int32_t> i;
    std::optional<std::string> s;
    bool found = false;
    impl_->Get(key, i, s, found);
    return found;
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() {
    std::lock_guard lock(impl_->mutex);
    std::vector<Entry> out;
    const auto list = [&] {
        out.clear();
        if (impl_->db == nullptr) return SQLITE_OK;
        Statement st;
        int rc = sqlite3_prepare_v2(impl_->db,
                                    "SELECT key, int_value, text_value FROM prefs ORDER BY key", -1,
                                    &st.stmt, nullptr);
        const auto blob = [&](int column) {
            const void* b = sqlite3_column_blob(st.stmt, column);
            const int n = sqlite3_column_bytes(st.stmt, column);
            return b != nullptr
                       ? std::string(static_cast<const char*>(b), static_cast<std::size_t>(n))
                       : std::string();
        };
        while (rc == SQLITE_OK && (rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
            Entry e{blob(0), std::int32_t{0}};
            if (sqlite3_column_type(st.stmt, 1) == SQLITE_INTEGER) {
                e.value = static_cast<std::int32_t>(sqlite3_column_int64(st.stmt, 1));
            } else {
                e.value = blob(2);
            }
            out.push_back(std::move(e));
            rc = SQLITE_OK;
        }
        return rc == SQLITE_DONE || rc == SQLITE_OK ? SQLITE_OK : rc;
    };
    if (Impl::Patiently(list) != SQLITE_OK) {
        impl_->Degrade("read");
        list();
    }
    return out;
}

fs::path PreferenceStore::FilePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->path;
}

bool PreferenceStore::InMemory() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->path.empty();
}

}  // namespace vp
