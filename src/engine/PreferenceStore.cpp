#include "engine/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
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
#include "engine/StoreWriteObserver.h"

namespace vp {

namespace fs = std::filesystem;

namespace {

// "VPKR": marks a file as a vpoker preference store, so that another program's database in its
// place is recognised and set aside rather than written into.
constexpr std::int32_t kApplicationId = 0x56504B52;
constexpr int kSchemaVersion = 1;
// How long a write or read waits for another process holding the file's lock, unless set.
constexpr std::chrono::milliseconds kBusyTimeout{10000};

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
    Damaged,     // the file is not a sound store (or not a file at all): set it aside
    Unwritable,  // no store can be written here now; the file, if there is one, stays as it is
};

// Why opening, reading or writing failed: SQLite's code and message, and the system's error.
struct Failure {
    int rc = SQLITE_OK;
    int sysErrno = 0;
    std::string reason;
};

// Only these mean that the file itself is bad. A full disk, an I/O error, a read-only file or a
// lock held elsewhere say nothing about the bytes already in the file.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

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

// The write-ahead log or its index when something other than a file is in its place: SQLite
// cannot open the store in place while it is there.
std::string BlockedSideFile(const fs::path& p) {
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code ec;
        const fs::file_status st = fs::status(WithSuffix(p, side), ec);
        if (!ec && fs::exists(st) && !fs::is_regular_file(st))
            return p.filename().string() + side + " is not a file";
    }
    return {};
}

// Whether the write-ahead log beside p may hold writes the file itself does not have yet.
bool LogMayHoldWrites(const fs::path& p) {
    std::error_code ec;
    const fs::path wal = WithSuffix(p, "-wal");
    return fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0 && !ec;
}

// Why the store cannot be written, in a few words for the player: what the file system says
// first, then what SQLite said.
std::string Diagnose(const Failure& f, const fs::path& p) {
    if (std::string side = BlockedSideFile(p); !side.empty()) return side;
    const int primary = f.rc & 0xff;
    if (primary == SQLITE_FULL || f.sysErrno == ENOSPC || f.sysErrno == EDQUOT)
        return "the disk is full";
    if (IsBusy(f.rc)) return "another program is using the store";
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (::access(dir.c_str(), W_OK) != 0) {
        if (errno == EROFS) return "the disk is read-only";
        if (errno == ENOENT || errno == ENOTDIR) return "the data directory is missing";
        return "the data directory is read-only";
    }
    if (::access(p.c_str(), F_OK) == 0) {
        if (::access(p.c_str(), R_OK) != 0) return "the store file cannot be read";
        if (::access(p.c_str(), W_OK) != 0)
            return errno == EROFS ? "the disk is read-only" : "the store file is read-only";
    }
    if (struct statvfs vfs{}; ::statvfs(dir.c_str(), &vfs) == 0 && vfs.f_bavail == 0)
        return "the disk is full";
    if (primary == SQLITE_READONLY) return "the store file is read-only";
    if (primary == SQLITE_NOMEM || f.sysErrno == ENOMEM) return "out of memory";
    if (primary == SQLITE_IOERR) return "the disk reported an error";
    if (primary == SQLITE_CANTOPEN) return "the store file cannot be opened";
    if (primary == SQLITE_ERROR || primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT)
        return "the store file does not fit this version of the game";
    return sqlite3_errstr(f.rc);
}

// The file as an SQLite URI that reads it as it lies, without locks or an index file (for a
// store whose write-ahead log is empty or missing, so that the file alone holds it).
std::string ImmutableUri(const fs::path& p) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(p, ec);
    std::string uri = "file:";
    constexpr const char* kHex = "0123456789ABCDEF";
    for (const char ch : (ec ? p : absolute).string()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Runs SQL without parameters (fixed text only), stepping through its rows; the first column of
// the first row goes to firstRow when asked. Returns the SQLite result code.
int Exec(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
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

// Notes the first failure of a step on db: its code, SQLite's message and the system's error
// (taken before a rollback can overwrite them). Returns rc.
int Note(sqlite3* db, int rc, Failure& f) {
    if (rc != SQLITE_OK && f.rc == SQLITE_OK) {
        f.rc = rc;
        f.sysErrno = sqlite3_system_errno(db);
        if (f.reason.empty()) f.reason = sqlite3_errmsg(db);
    }
    return rc;
}

// Whether the file on db is one of our stores (or a new, empty database); reads only. fresh,
// when asked, tells a database that has yet to be made a store.
int CheckIdentity(sqlite3* db, Failure& f, bool* fresh = nullptr) {
    // Both in one read transaction, so that a store another process is making at this moment
    // is seen either wholly made or not at all.
    const bool own = sqlite3_get_autocommit(db) != 0;
    std::string appId;
    std::string tables;
    int rc = own ? Exec(db, "BEGIN") : SQLITE_OK;
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM sqlite_schema", &tables);
    Note(db, rc, f);
    if (own) {
        const int end = Exec(db, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
        if (rc == SQLITE_OK) rc = Note(db, end, f);
    }
    if (rc != SQLITE_OK) return rc;
    const bool isNew = appId == "0" && tables == "0";
    if (!isNew && appId != std::to_string(kApplicationId)) {
        f.reason = "it is another program's database";
        return Note(db, SQLITE_NOTADB, f);
    }
    if (fresh != nullptr) *fresh = isNew;
    return SQLITE_OK;
}

// Reads the whole file once, as a reader must find it: ours, and sound by SQLite's own check.
int CheckReadable(sqlite3* db, Failure& f) {
    int rc = CheckIdentity(db, f);
    if (rc != SQLITE_OK) return rc;
    std::string check;
    rc = Note(db, Exec(db, "PRAGMA quick_check", &check), f);
    if (rc == SQLITE_OK && check != "ok") {
        f.reason = "it failed its integrity check: " + check;
        return Note(db, SQLITE_CORRUPT, f);
    }
    return rc;
}

// A handle that reads a store which cannot be written, and the private copy it reads when it
// reads one; both go with it.
struct ReadSource {
    sqlite3* db = nullptr;
    fs::path copyDir;
    ReadSource() = default;
    ReadSource(const ReadSource&) = delete;
    ReadSource& operator=(const ReadSource&) = delete;
    ~ReadSource() {
        if (db != nullptr) sqlite3_close_v2(db);
        std::error_code ec;
        if (!copyDir.empty()) fs::remove_all(copyDir, ec);
    }
};

// The table that names each record table and the version of its layout.
constexpr const char* kCreateRecordTables =
    "CREATE TABLE IF NOT EXISTS record_tables ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " version INTEGER NOT NULL"
    ")";

// Binds values to ?1, ?2, ... of a statement.
int BindAll(sqlite3_stmt* stmt, const PreferenceStore::RecordRow& values) {
    int rc = SQLITE_OK;
    for (std::size_t i = 0; i < values.size() && rc == SQLITE_OK; ++i) {
        const int at = static_cast<int>(i) + 1;
        const PreferenceStore::RecordValue& v = values[i];
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
            rc = sqlite3_bind_int64(stmt, at, *n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(stmt, at, *d);
        } else if (const auto* t = std::get_if<std::string>(&v)) {
            // Copied: a caller may bind values that go before the statement is stepped.
            rc = sqlite3_bind_text64(stmt, at, BlobOrEmpty(*t), t->size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_null(stmt, at);
        }
    }
    return rc;
}

PreferenceStore::RecordRow ReadRow(sqlite3_stmt* stmt) {
    PreferenceStore::RecordRow row;
    const int n = sqlite3_column_count(stmt);
    row.reserve(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_NULL:
                row.emplace_back(nullptr);
                break;
            default: {
                const void* b = sqlite3_column_blob(stmt, c);
                const int size = sqlite3_column_bytes(stmt, c);
                row.emplace_back(b != nullptr ? std::string(static_cast<const char*>(b),
                                                            static_cast<std::size_t>(size))
                                              : std::string());
            }
        }
    }
    return row;
}

// A statement refused for what it is (its table does not fit, a constraint), not for the
// state of the file.
bool IsRefusal(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH ||
           primary == SQLITE_RANGE || primary == SQLITE_TOOBIG;
}

}  // namespace

struct PreferenceStore::Impl {
    std::mutex mutex;
    sqlite3* db = nullptr;
    fs::path path;  // empty: in memory
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsertInt = nullptr;
    sqlite3_stmt* upsertText = nullptr;
    std::chrono::milliseconds busyTimeout = kBusyTimeout;
    std::string problem;              // why changes do not reach the file; "" while they do
    bool unread = false;              // a file is there but nothing of it could be read
    std::uint64_t unsavedWrites = 0;  // for the life of the handle
    std::string unsavedReason;
    std::vector<RecordTable> recordTables;         // made in every store this handle opens
    std::shared_ptr<StoreWriteObserver> observer;  // told of writes to the file; may be null
    Durability limit = Durability::Device;         // no write waits for more than this
    bool syncNormal = false;                       // the handle is at synchronous=NORMAL

    // One row as the table holds it: the type SQLite gives each value column, and the value.
    struct Row {
        bool found = false;
        int intType = SQLITE_NULL;
        std::int64_t intValue = 0;
        double intReal = 0;
        std::string intText;  // a text in the integer column (only a hand-made row has one)
        int textType = SQLITE_NULL;
        std::int64_t textInt = 0;
        double textReal = 0;
        std::string text;  // the bytes of the text column (a number there as SQLite writes it)
    };

    ~Impl() { CloseDb(); }

    void CloseDb() {
        FinalizeStatements();
        // close_v2 never fails for a busy handle; the statements are finalised above anyway.
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
        syncNormal = false;
    }

    std::string Error() const {
        if (db == nullptr) return "out of memory";
        return sqlite3_errmsg(db);
    }

    int Exec(const char* sql, std::string* firstRow = nullptr) {
        return vp::Exec(db, sql, firstRow);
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
    // given and readable (`from` stays open; its owner closes it). True when a copy was made.
    // Logs only when not even an empty store can be made.
    bool UseMemory(sqlite3* from = nullptr) {
        CloseDb();
        bool copied = false;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK) {
            if (from != nullptr) {
                if (sqlite3_backup* b = sqlite3_backup_init(db, "main", from, "main")) {
                    copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
                    sqlite3_backup_finish(b);
                }
            }
            if (!copied || Exec(kCreateTable) != SQLITE_OK || Prepare() != SQLITE_OK) {
                // No copy, half a copy or a copy whose table does not fit: start empty.
                copied = false;
                FinalizeStatements();
                Exec("DROP TABLE IF EXISTS prefs");
                if (Exec(kCreateTable) != SQLITE_OK || Prepare() != SQLITE_OK) CloseDb();
            }
            if (db != nullptr) MakeRecordTables();
        } else {
            CloseDb();
        }
        if (db == nullptr)
            Log::Error("preferences: out of memory; preferences are not kept in this run");
        return copied;
    }

    // Runs one step (a read or a write, or a whole open) again while another process holds the
    // file, for at most the busy timeout: in WAL mode a reader can be told "busy" at once while
    // another process recovers the log, and the busy handler does not retry that case (nor a
    // journal-mode switch).
    template <typename Step>
    int Patiently(Step step) const {
        int rc = step();
        const auto deadline = std::chrono::steady_clock::now() + busyTimeout;
        for (int attempt = 0; IsBusy(rc) && std::chrono::steady_clock::now() < deadline;
             ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 + attempt, 20)));
            rc = step();
        }
        return rc;
    }

    int BusyTimeoutMs() const { return static_cast<int>(busyTimeout.count()); }

    OpenResult TryOpen(const fs::path& p, Failure& f) {
        OpenResult r = OpenResult::Ok;
        Patiently([&] {
            f = Failure{};
            r = TryOpenOnce(p, f);
            return f.rc;
        });
        return r;
    }

    // One try; leaves db open and prepared on Ok, closed otherwise, with what failed in f.
    OpenResult TryOpenOnce(const fs::path& p, Failure& f) {
        std::error_code ec;
        const fs::file_status st = fs::status(p, ec);
        const bool exists = !ec && fs::exists(st);
        if (exists && !fs::is_regular_file(st)) {
            f.rc = SQLITE_NOTADB;
            f.reason =
                fs::is_directory(st) ? "a directory is in its place" : "it is not a regular file";
            return OpenResult::Damaged;
        }
        if (exists) {
            // Check that the file can be read before SQLite tries: a file that cannot be read is
            // reported as such rather than as whatever SQLite makes of it.
            const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                f.rc = SQLITE_CANTOPEN;
                f.sysErrno = errno;
                f.reason = std::string("it cannot be read: ") + std::strerror(errno);
                return OpenResult::Unwritable;
            }
            ::close(fd);
        }
        const int rc =
            sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            if (db != nullptr) {
                Note(db, rc, f);
            } else {
                f.rc = rc;
                f.reason = "out of memory";
            }
            CloseDb();
            return OpenResult::Unwritable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BusyTimeoutMs());
        if (Setup(f) != SQLITE_OK) {
            Exec("ROLLBACK");
            CloseDb();
            return IsDamage(f.rc) ? OpenResult::Damaged : OpenResult::Unwritable;
        }
        if (sqlite3_db_readonly(db, "main") == 1) {
            f.rc = SQLITE_READONLY;
            f.reason = "it is read-only";
            CloseDb();
            return OpenResult::Unwritable;
        }
        path = p;
        return OpenResult::Ok;
    }

    // Identity, journal mode, durability, integrity and the table, on a freshly opened handle.
    int Setup(Failure& f) {
        // Identify the file before anything writes to it: switching the journal mode rewrites the
        // header, and another program's database must be set aside exactly as it was.
        int rc = CheckIdentity(db, f);
        if (rc != SQLITE_OK) return rc;
        std::string mode;
        rc = Note(db, Exec("PRAGMA journal_mode=WAL", &mode), f);
        if (rc != SQLITE_OK) return rc;
        rc = Note(db, Exec("PRAGMA synchronous=FULL"), f);
        if (rc != SQLITE_OK) return rc;
        // Check and, for a new file, initialise inside one write transaction, so that two
        // processes creating the store at once cannot see each other's half-made file.
        rc = Note(db, Exec("BEGIN IMMEDIATE"), f);
        if (rc != SQLITE_OK) return rc;
        std::string check;
        rc = Note(db, Exec("PRAGMA quick_check", &check), f);
        if (rc != SQLITE_OK) return rc;
        if (check != "ok") {
            f.reason = "it failed its integrity check: " + check;
            return Note(db, SQLITE_CORRUPT, f);
        }
        // Again inside the transaction: another process may have made the store meanwhile.
        bool fresh = false;
        rc = CheckIdentity(db, f, &fresh);
        if (rc != SQLITE_OK) return rc;
        if (fresh) {
            const std::string init = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                     "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                     ";";
            rc = Note(db, sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr), f);
            if (rc != SQLITE_OK) return rc;
        }
        rc = Note(db, Exec(kCreateTable), f);
        if (rc != SQLITE_OK) return rc;
        rc = Note(db, MakeRecordTables(), f);
        if (rc != SQLITE_OK) return rc;
        rc = Note(db, Exec("COMMIT"), f);
        if (rc != SQLITE_OK) return rc;
        rc = Prepare();
        if (rc != SQLITE_OK) {
            f.reason = std::string("its table does not fit: ") + sqlite3_errmsg(db);
            Note(db, rc, f);
        }
        return rc;
    }

    // Opens name (a path or URI) for reading and reads it through once; SQLITE_OK with the
    // handle in out, else the code (a damaged file among them) with what failed in f.
    int TryRead(const std::string& name, int flags, ReadSource& out, Failure& f) const {
        sqlite3* h = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &h, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(h, 1);
            sqlite3_busy_timeout(h, BusyTimeoutMs());
            rc = Patiently([&] {
                f = Failure{};
                return CheckReadable(h, f);
            });
        } else if (h != nullptr) {
            Note(h, rc, f);
        }
        if (rc != SQLITE_OK) {
            if (f.rc == SQLITE_OK) f.rc = rc;
            sqlite3_close_v2(h);
            return rc;
        }
        out.db = h;
        return SQLITE_OK;
    }

    // A handle that reads the sound store at p when it cannot be opened for writing: in place as
    // SQLite reads it (another program's lock, a read-only file); the file alone when its
    // write-ahead log holds nothing (no index file can be made on a full or read-only disk, or
    // the log is not a file); else a private copy of the file and its log in the temporary
    // folder. Returns SQLITE_OK with the handle in out, or the code of the last try (damage
    // found on the way among them).
    int OpenReadable(const fs::path& p, ReadSource& out, Failure& f) const {
        int rc = TryRead(p.string(), SQLITE_OPEN_READONLY, out, f);
        if (rc == SQLITE_OK || IsDamage(rc)) return rc;
        if (!LogMayHoldWrites(p))
            return TryRead(ImmutableUri(p), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, out, f);
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        std::string dir = ((ec ? fs::path("/tmp") : temp) / "vpoker-store-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) return rc;
        out.copyDir = dir;
        const fs::path copy = out.copyDir / p.filename();
        fs::copy_file(p, copy, ec);
        if (!ec) fs::copy_file(WithSuffix(p, "-wal"), WithSuffix(copy, "-wal"), ec);
        if (ec) return rc;
        return TryRead(copy.string(), SQLITE_OPEN_READWRITE, out, f);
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
        problem.clear();
        unread = false;
        bool movedAside = false;
        for (;;) {
            std::error_code ec;
            const bool existed = fs::exists(p, ec);
            Failure f;
            OpenResult r = TryOpen(p, f);
            if (r == OpenResult::Ok) return;
            // Sound but not writable here and now: read what it holds, and look at it whole, for
            // a file that could not be checked on the way (a full disk stops the check).
            ReadSource source;
            if (r == OpenResult::Unwritable && existed) {
                Failure readFailure;
                if (IsDamage(OpenReadable(p, source, readFailure))) {
                    r = OpenResult::Damaged;
                    f = readFailure;
                }
            }
            if (r == OpenResult::Damaged && !movedAside) {
                movedAside = true;
                if (MoveAside(p, f.reason)) continue;
                problem = "the store is damaged and cannot be moved aside";
                unread = true;
                UseMemory();
                return;
            }
            problem = Diagnose(f, p);
            const std::string why = problem + (f.reason.empty() ? "" : "; " + f.reason);
            if (source.db != nullptr) {
                Log::Error("preferences: " + p.string() + " cannot be written (" + why +
                           "); this run reads it but keeps its changes in memory only");
                if (!UseMemory(source.db)) unread = true;
                return;
            }
            Log::Error("preferences: cannot use " + p.string() + " (" + why +
                       "); this run keeps its preferences in memory only");
            unread = existed;
            UseMemory();
            return;
        }
    }

    // A read or write on the file failed: one line, and the rest of the run in memory, starting
    // from a copy of what the file still gives. The file keeps what it last committed.
    void Degrade(const char* what, int rc) {
        Failure f;
        if (db != nullptr) {
            Note(db, rc, f);
        } else {
            f.rc = rc;
        }
        const fs::path was = path;
        const std::string why = was.empty() ? std::string(sqlite3_errstr(rc)) : Diagnose(f, was);
        const std::string where = was.empty() ? std::string("the in-memory store") : was.string();
        Log::Error(std::string("preferences: cannot ") + what + " " + where + " (" + why + "; " +
                   (f.reason.empty() ? sqlite3_errstr(rc) : f.reason) +
                   "); this run keeps its preferences in memory from now on");
        FinalizeStatements();
        sqlite3* old = db;
        db = nullptr;
        bool copied = UseMemory(old);
        if (old != nullptr) sqlite3_close_v2(old);
        if (!copied && !was.empty()) {
            ReadSource source;
            Failure readFailure;
            if (OpenReadable(was, source, readFailure) == SQLITE_OK) copied = UseMemory(source.db);
        }
        if (!was.empty()) {
            problem = why;
            if (!copied) unread = true;
        }
    }

    // Looks up a key; returns the SQLite code of the step (SQLITE_OK when done).
    int Lookup(std::string_view key, Row& row) {
        row = Row{};
        if (select == nullptr) return SQLITE_OK;
        int rc = sqlite3_bind_blob64(select, 1, BlobOrEmpty(key), key.size(), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_step(select);
        if (rc == SQLITE_ROW) {
            row.found = true;
            row.intType = sqlite3_column_type(select, 0);
            row.intValue = sqlite3_column_int64(select, 0);
            row.intReal = sqlite3_column_double(select, 0);
            if (row.intType == SQLITE_TEXT || row.intType == SQLITE_BLOB) {
                const void* b = sqlite3_column_blob(select, 0);
                const int n = sqlite3_column_bytes(select, 0);
                if (b != nullptr)
                    row.intText.assign(static_cast<const char*>(b), static_cast<std::size_t>(n));
            }
            row.textType = sqlite3_column_type(select, 1);
            if (row.textType != SQLITE_NULL) {
                row.textInt = sqlite3_column_int64(select, 1);
                row.textReal = sqlite3_column_double(select, 1);
                const void* b = sqlite3_column_blob(select, 1);
                const int n = sqlite3_column_bytes(select, 1);
                if (b != nullptr)
                    row.text.assign(static_cast<const char*>(b), static_cast<std::size_t>(n));
            }
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    Row Get(std::string_view key) {
        Row row;
        const int rc = Patiently([&] { return Lookup(key, row); });
        if (rc == SQLITE_OK) return row;
        Degrade("read", rc);
        Lookup(key, row);
        return row;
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

    // Whether a write that returned rc was kept as the store promises.
    bool Kept(int rc) {
        const bool kept = rc == SQLITE_OK && problem.empty();
        if (!kept) {
            ++unsavedWrites;
            unsavedReason = problem.empty() ? "a value is too large for the store" : problem;
        }
        return kept;
    }

    bool Write(bool isInt, std::string_view key, std::int32_t iv, std::string_view sv) {
        const bool noted = observer != nullptr && !path.empty();
        if (noted) {
            const std::string number = isInt ? std::to_string(iv) : std::string();
            const std::pair<std::string_view, std::string_view> entry{key, isInt ? number : sv};
            observer->WriteBegins({&entry, 1});
        }
        const int rc = WriteNow(isInt, key, iv, sv);
        if (noted) observer->WriteEnds(rc == SQLITE_OK);
        return Kept(rc);
    }

    int WriteNow(bool isInt, std::string_view key, std::int32_t iv, std::string_view sv) {
        auto once = [&] {
            const int full = SyncFor(Durability::Device);
            if (full != SQLITE_OK) return full;
            return WriteOnce(isInt ? upsertInt : upsertText, key, isInt ? &iv : nullptr, sv);
        };
        const int rc = Patiently(once);
        if (rc == SQLITE_OK) return rc;
        if ((rc & 0xff) == SQLITE_TOOBIG) {
            // The file is fine; only this one value cannot be kept.
            Log::Error("preferences: a " + std::to_string(key.size() + sv.size()) +
                       "-byte entry is too large for the store; it is not kept");
            return rc;
        }
        Degrade("write to", rc);
        once();
        return rc;
    }

    // One transaction over several string writes; SQLITE_OK when all are committed, else
    // nothing of it is.
    int WriteTogetherOnce(std::span<const std::pair<std::string_view, std::string_view>> entries) {
        if (upsertText == nullptr) return SQLITE_OK;
        int rc = SyncFor(Durability::Device);
        if (rc == SQLITE_OK) rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        for (const auto& [key, value] : entries) {
            rc = WriteOnce(upsertText, key, nullptr, value);
            if (rc != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
        return rc;
    }

    bool WriteTogether(std::span<const std::pair<std::string_view, std::string_view>> entries) {
        const bool noted = observer != nullptr && !path.empty();
        if (noted) observer->WriteBegins(entries);
        const int rc = WriteTogetherNow(entries);
        if (noted) observer->WriteEnds(rc == SQLITE_OK);
        return Kept(rc);
    }

    int WriteTogetherNow(std::span<const std::pair<std::string_view, std::string_view>> entries) {
        auto once = [&] { return WriteTogetherOnce(entries); };
        const int rc = Patiently(once);
        if (rc == SQLITE_OK) return rc;
        if ((rc & 0xff) == SQLITE_TOOBIG) {
            Log::Error("preferences: an entry is too large for the store; the " +
                       std::to_string(entries.size()) + " entries written with it are not kept");
            return rc;
        }
        Degrade("write to", rc);
        once();
        return rc;
    }

    // One record table and its version, on the open handle, inside the caller's transaction.
    int MakeRecordTable(const RecordTable& table) {
        int rc = Exec(kCreateRecordTables);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, table.create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        Statement st;
        rc = sqlite3_prepare_v2(db, "SELECT version FROM record_tables WHERE name = ?1", -1,
                                &st.stmt, nullptr);
        if (rc == SQLITE_OK) rc = BindAll(st.stmt, {table.name});
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_ROW) {
            const std::int64_t stored = sqlite3_column_int64(st.stmt, 0);
            if (stored != table.version)
                Log::Warning("preferences: the record table " + table.name + " is of version " +
                             std::to_string(stored) + ", this game writes version " +
                             std::to_string(table.version) + "; it is used as it is");
            return SQLITE_OK;
        }
        if (rc != SQLITE_DONE) return rc;
        Statement ins;
        rc = sqlite3_prepare_v2(db, "INSERT INTO record_tables (name, version) VALUES (?1, ?2)", -1,
                                &ins.stmt, nullptr);
        if (rc == SQLITE_OK) rc = BindAll(ins.stmt, {table.name, std::int64_t{table.version}});
        if (rc == SQLITE_OK) rc = sqlite3_step(ins.stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int MakeRecordTables() {
        for (const RecordTable& table : recordTables) {
            if (const int rc = MakeRecordTable(table); rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    // One record table in a transaction of its own.
    int MakeRecordTableNow(const RecordTable& table) {
        if (db == nullptr) return SQLITE_OK;
        int rc = SyncFor(Durability::Device);
        if (rc == SQLITE_OK) rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        rc = MakeRecordTable(table);
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
        return rc;
    }

    // One statement with its values; its rows, if any, are passed over.
    int RunStatement(const std::string& sql, const RecordRow& values) {
        Statement st;
        int rc =
            sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st.stmt, nullptr);
        if (rc == SQLITE_OK) rc = BindAll(st.stmt, values);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st.stmt)) == SQLITE_ROW) rc = SQLITE_OK;
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // The handle at the synchronous setting for a write of durability d, outside a
    // transaction: FULL (as Setup leaves it) for a Device write, NORMAL for a System one or
    // when the handle's limit is System. In WAL mode NORMAL commits without waiting for the
    // device, and the next FULL commit syncs the log with every frame before it.
    int SyncFor(Durability d) {
        const bool normal = d == Durability::System || limit == Durability::System;
        if (normal == syncNormal) return SQLITE_OK;
        const int rc = Exec(normal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK) syncNormal = normal;
        return rc;
    }

    int WriteBatchOnce(const Batch& batch, bool withRecords, bool& refused) {
        const int rc = SyncFor(batch.durability_);
        return rc != SQLITE_OK ? rc : WriteBatchNow(batch, withRecords, refused);
    }

    // The batch in one transaction; `refused` tells a record statement refused for itself.
    int WriteBatchNow(const Batch& batch, bool withRecords, bool& refused) {
        refused = false;
        if (upsertText == nullptr) return SQLITE_OK;
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        for (const auto& e : batch.entries_) {
            if (const auto* iv = std::get_if<std::int32_t>(&e.value)) {
                rc = WriteOnce(upsertInt, e.key, iv, {});
            } else {
                rc = WriteOnce(upsertText, e.key, nullptr, std::get<std::string>(e.value));
            }
            if (rc != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK && withRecords) {
            for (const auto& st : batch.statements_) {
                rc = RunStatement(st.sql, st.values);
                if (rc != SQLITE_OK) {
                    refused = IsRefusal(rc);
                    if (refused) Log::Error("preferences: a record is refused (" + Error() + ")");
                    break;
                }
            }
        }
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
        return rc;
    }

    bool WriteBatch(const Batch& batch) {
        const bool noted = observer != nullptr && !path.empty() && !batch.entries_.empty();
        if (noted) {
            // Integers as their decimal text, kept alive while the observer reads them.
            std::vector<std::string> numbers;
            numbers.reserve(batch.entries_.size());
            std::vector<std::pair<std::string_view, std::string_view>> entries;
            entries.reserve(batch.entries_.size());
            for (const auto& e : batch.entries_) {
                if (const auto* iv = std::get_if<std::int32_t>(&e.value)) {
                    numbers.push_back(std::to_string(*iv));
                    entries.emplace_back(e.key, numbers.back());
                } else {
                    entries.emplace_back(e.key, std::get<std::string>(e.value));
                }
            }
            observer->WriteBegins(entries);
        }
        bool refused = false;
        bool withRecords = true;
        auto once = [&] { return WriteBatchOnce(batch, withRecords, refused); };
        int rc = Patiently(once);
        if (refused) {
            // The records cannot be kept; the preferences with them still are.
            Log::Error("preferences: " + std::to_string(batch.statements_.size()) +
                       " record statements are not kept; the preferences written with them are");
            withRecords = false;
            rc = Patiently(once);
        }
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_TOOBIG) {
            Degrade("write to", rc);
            once();
        }
        if (noted) observer->WriteEnds(rc == SQLITE_OK);
        return Kept(rc);
    }
};

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>()) {
    impl_->UseMemory();
}

PreferenceStore::~PreferenceStore() = default;

PreferenceStore::PreferenceStore(PreferenceStore&& other) : PreferenceStore() {
    std::swap(impl_, other.impl_);
}

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
    std::swap(impl_, other.impl_);
    return *this;
}

void PreferenceStore::Open(const fs::path& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->Open(path);
}

void PreferenceStore::OpenInMemory() {
    std::lock_guard lock(impl_->mutex);
    impl_->UseMemory();
    impl_->problem.clear();
    impl_->unread = false;
}

void PreferenceStore::Close() {
    OpenInMemory();
}

std::int32_t PreferenceStore::GetInt(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    const Impl::Row row = impl_->Get(key);
    return row.intType == SQLITE_INTEGER ? static_cast<std::int32_t>(row.intValue) : 0;
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(true, key, value, {});
}

std::string PreferenceStore::GetString(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Impl::Row row = impl_->Get(key);
    return row.intType != SQLITE_INTEGER && row.textType != SQLITE_NULL ? std::move(row.text)
                                                                        : std::string();
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(false, key, 0, value);
}

bool PreferenceStore::SetStrings(
    std::span<const std::pair<std::string_view, std::string_view>> entries) {
    std::lock_guard lock(impl_->mutex);
    return impl_->WriteTogether(entries);
}

bool PreferenceStore::AddRecordTable(const RecordTable& table) {
    std::lock_guard lock(impl_->mutex);
    auto& tables = impl_->recordTables;
    std::erase_if(tables, [&](const RecordTable& t) { return t.name == table.name; });
    tables.push_back(table);
    const int rc = impl_->Patiently([&] { return impl_->MakeRecordTableNow(table); });
    if (rc == SQLITE_OK) return impl_->problem.empty() || impl_->path.empty();
    if (!impl_->path.empty()) {
        impl_->Degrade("write to", rc);
        return false;
    }
    Log::Error("preferences: the record table " + table.name + " cannot be made (" +
               impl_->Error() + ")");
    return false;
}

void PreferenceStore::Batch::SetString(std::string_view key, std::string_view value) {
    entries_.push_back({std::string(key), std::string(value)});
}

void PreferenceStore::Batch::SetInt(std::string_view key, std::int32_t value) {
    entries_.push_back({std::string(key), value});
}

void PreferenceStore::Batch::Execute(std::string_view sql, RecordRow values) {
    statements_.push_back({std::string(sql), std::move(values)});
}

void PreferenceStore::SetDurabilityLimit(Durability limit) {
    std::lock_guard lock(impl_->mutex);
    impl_->limit = limit;
}

bool PreferenceStore::Write(const Batch& batch) {
    std::lock_guard lock(impl_->mutex);
    if (batch.Empty()) return true;
    return impl_->WriteBatch(batch);
}

bool PreferenceStore::Query(std::string_view sql, const RecordRow& values,
                            const std::function<void(const RecordRow&)>& row) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->db == nullptr) return false;
    const std::string text(sql);
    std::vector<RecordRow> rows;
    const auto run = [&] {
        rows.clear();
        Statement st;
        int rc = sqlite3_prepare_v2(impl_->db, text.c_str(), static_cast<int>(text.size()),
                                    &st.stmt, nullptr);
        if (rc == SQLITE_OK) rc = BindAll(st.stmt, values);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
            rows.push_back(ReadRow(st.stmt));
            rc = SQLITE_OK;
        }
        return rc == SQLITE_DONE || rc == SQLITE_OK ? SQLITE_OK : rc;
    };
    const int rc = impl_->Patiently(run);
    for (const RecordRow& r : rows) row(r);
    return rc == SQLITE_OK;
}

bool PreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Get(key).found;
}

std::optional<PreferenceStore::StoredValue> PreferenceStore::Stored(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    Impl::Row row = impl_->Get(key);
    if (!row.found) return std::nullopt;
    StoredValue v;
    // The integer column first: a text there (a hand-made row) is read as a text.
    const bool inInt = row.intType != SQLITE_NULL;
    const int type = inInt ? row.intType : row.textType;
    if (type == SQLITE_NULL) return std::nullopt;
    if (type == SQLITE_INTEGER) {
        v.type = StoredValue::Type::Integer;
        v.integer = inInt ? row.intValue : row.textInt;
    } else if (type == SQLITE_FLOAT) {
        v.type = StoredValue::Type::Real;
        v.real = inInt ? row.intReal : row.textReal;
    } else if (inInt) {
        v.type = StoredValue::Type::Text;
        v.text = std::move(row.intText);
    } else {
        v.type = StoredValue::Type::Text;
        v.text = std::move(row.text);
    }
    return v;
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
    if (const int rc = impl_->Patiently(list); rc != SQLITE_OK) {
        impl_->Degrade("read", rc);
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

std::string PreferenceStore::SaveProblem() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->problem;
}

bool PreferenceStore::HasSaveProblem() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->problem.empty();
}

bool PreferenceStore::Unread() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->unread;
}

std::uint64_t PreferenceStore::UnsavedWrites() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->unsavedWrites;
}

std::string PreferenceStore::UnsavedReason() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->unsavedReason;
}

void PreferenceStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(impl_->mutex);
    impl_->busyTimeout = timeout;
    if (impl_->db != nullptr) sqlite3_busy_timeout(impl_->db, impl_->BusyTimeoutMs());
}

void PreferenceStore::SetWriteObserver(std::shared_ptr<StoreWriteObserver> observer) {
    std::lock_guard lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

}  // namespace vp
