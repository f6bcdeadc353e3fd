/*
 * Exercises a key-value store kept in a SQLite file, and the process-wide typed access built on
 * top of it. Store tests write through one PreferenceStore and read back through it or another
 * opened on the same path, checking what a run sees and what lasts. Failure tests put a damaged,
 * foreign or inaccessible file in place, or make one fail in use, then check the log, the files
 * left beside it and the values still readable. Cases needing lowered privileges or limits run in
 * a child process and report by exit status. The static Preferences store outlives each test, so
 * its tests begin by opening it afresh.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <climits>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "engine/StoreWriteObserver.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// "key" and a number, and optionally a second part and number ("p1-7"). Built by appending, which
// also keeps GCC 12's false -Wrestrict on `"literal" + std::to_string(n)` away.
std::string Key(std::string_view a, int n, std::string_view b = {}, std::optional<int> m = {}) {
    std::string k(a);
    k += std::to_string(n);
    k += b;
    // Tests for presence, not for zero, so that a second number of 0 is still written: Key("p", 0,
    // "-", 0) gives "p0-0".
    if (m) k += std::to_string(*m);
    return k;
}

// The files beside `store` that a set-aside left: "<name>.corrupt-YYYYMMDD-HHMMSS[-N]".
std::vector<fs::path> SetAside(const fs::path& store) {
    std::vector<fs::path> found;
    // Each # stands for one digit of the stamp, so this pattern has the same length as a real name
    // without its counter. The size comparisons below rely on that.
    const std::string base = store.filename().string() + ".corrupt-########-######";
    for (const auto& e : fs::directory_iterator(store.parent_path())) {
        const std::string n = e.path().filename().string();
        // The name, the stamp, and "-N" when that stamp was taken already.
        const bool counted =
            n.size() > base.size() + 1 && n[base.size()] == '-' &&
            n.find_first_not_of("0123456789", base.size() + 1) == std::string::npos;
        // substr cuts a shorter name to what it has, so short names simply fail the shape test.
        // The length condition then refuses anything after the stamp except a dash and digits,
        // which keeps the store file itself and SQLite's "-wal" and "-shm" files out of the list.
        if (test::HasShape(n.substr(0, base.size()), base) &&
            (n.size() == base.size() || counted)) {
            found.push_back(e.path());
        }
    }
    // Directory order is unspecified. Sorted as text, the plain name comes before its "-2" and
    // "-3" forms, which the collision test indexes by position.
    std::sort(found.begin(), found.end());
    return found;
}

// A valid store file with a few hundred keys, closed, so that its bytes span many pages.
std::string MakeStoreBytes(const fs::path& where) {
    {
        // The inner scope ends the store's life before the file is read. While a connection is
        // open in write-ahead-log mode, recent writes may still sit in the "-wal" file and would
        // be missing from the bytes.
        PreferenceStore s;
        s.Open(where);
        // 300 values of 200 bytes make at least 60000 bytes, or about 15 pages of 4096, so cutting
        // the file or damaging its fifth page hits real content.
        for (int i = 0; i < 300; ++i) s.SetString(Key("key", i), std::string(200, 'x'));
        s.SetInt("coinsPerBet", 25);
    }
    std::string bytes = ReadFile(where);
    fs::remove(where);
    return bytes;
}

// A store that was never opened already answers reads from memory. Opening creates the file even
// though nothing is written, and an absent key still reads as 0 or an empty string.
TEST(PreferenceStoreTest, AbsentKeysReadZeroAndEmpty) {
    TempDir dir;
    PreferenceStore s;
    EXPECT_TRUE(s.InMemory());
    EXPECT_EQ(s.GetInt("NumerOfStarts"), 0);
    EXPECT_EQ(s.GetString("coins"), "");
    EXPECT_FALSE(s.HasKey("coins"));

    s.Open(dir / "prefs.sqlite");
    EXPECT_FALSE(s.InMemory());
    EXPECT_EQ(s.FilePath(), dir / "prefs.sqlite");
    EXPECT_TRUE(fs::is_regular_file(dir / "prefs.sqlite"));
    EXPECT_EQ(s.GetInt("coinsPerBet"), 0);
    EXPECT_EQ(s.GetString("giftCountdownStartTime"), "");
    EXPECT_FALSE(s.HasKey("ShowBadge_1"));
}

TEST(PreferenceStoreTest, ValuesSurviveCloseAndReopen) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // Far longer than a database page, so the value has to be split over many pages and joined
    // again when read.
    const std::string longText(100000, 'z');
    const std::string unicode = "23.12.2026 15:04:05 \xE2\x82\xAC \xE2\x80\xAF";
    {
        PreferenceStore s;
        s.Open(file);
        s.SetInt("NumerOfStarts", 1);
        s.SetInt("max", INT32_MAX);
        s.SetInt("min", INT32_MIN);
        s.SetInt("zero", 0);
        s.SetString("coins", "2000");
        s.SetString("empty", "");
        s.SetString("long", longText);
        s.SetString("unicode", unicode);
        s.SetInt("NumerOfStarts", 2);  // overwritten: the last value counts
        s.Close();
        // Closing turns the object back into an empty in-memory store. What was written to the
        // file is no longer visible through it, hence the 0 on the next line.
        EXPECT_TRUE(s.InMemory());
        EXPECT_EQ(s.GetInt("NumerOfStarts"), 0);
    }
    PreferenceStore s;
    s.Open(file);
    EXPECT_EQ(s.GetInt("NumerOfStarts"), 2);
    EXPECT_EQ(s.GetInt("max"), INT32_MAX);
    EXPECT_EQ(s.GetInt("min"), INT32_MIN);
    EXPECT_EQ(s.GetInt("zero"), 0);
    // A stored 0 and an absent key both read as 0, and a stored empty string looks like an absent
    // one. HasKey is what tells them apart, also after reopening.
    EXPECT_TRUE(s.HasKey("zero"));
    EXPECT_EQ(s.GetString("coins"), "2000");
    EXPECT_EQ(s.GetString("empty"), "");
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("long"), longText);
    EXPECT_EQ(s.GetString("unicode"), unicode);
}

TEST(PreferenceStoreTest, WritesAreOnDiskBeforeTheSetterReturns) {
    // A second handle (as a crash-and-restart would) sees each write at once, without any close.
    TempDir dir;
    PreferenceStore writer;
    writer.Open(dir / "prefs.sqlite");
    writer.SetString("coins", "1995");
    PreferenceStore reader;
    reader.Open(dir / "prefs.sqlite");
    EXPECT_EQ(reader.GetString("coins"), "1995");
    writer.SetString("coins", "1990");
    // The reader was opened and used before this second write. Seeing 1990 shows that it neither
    // caches values nor holds an old read snapshot between calls.
    EXPECT_EQ(reader.GetString("coins"), "1990");

    // The file is in write-ahead-log mode with full syncs.
    sqlite3* db = nullptr;
    // Looks at the file through plain SQLite, independent of the store class. The write-ahead-log
    // setting is recorded in the database file itself, so a new connection reports it too.
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    // The text compared above belongs to the statement and is gone once this runs. The statement
    // must also be finalized before closing, since sqlite3_close refuses a connection that still
    // has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(PreferenceStoreTest, AKeyHoldsOneValueOfOneType) {
    PreferenceStore s;
    s.SetInt("k", 123);
    EXPECT_EQ(s.GetString("k"), "");  // an integer key read as a string: the absent string
    EXPECT_TRUE(s.HasKey("k"));
    s.SetString("k", "456");
    EXPECT_EQ(s.GetInt("k"), 0);  // a string key read as an integer: 0, the text is not converted
    EXPECT_EQ(s.GetString("k"), "456");
    s.SetInt("k", 7);  // writing the other type replaces the value
    EXPECT_EQ(s.GetInt("k"), 7);
    EXPECT_EQ(s.GetString("k"), "");
}

// Four writes leave three entries, because the second write to IsSoundOn replaces both value and
// type. Byte order puts capitals before small letters: I (0x49), T (0x54), c (0x63), whatever the
// order of writing.
TEST(PreferenceStoreTest, EntriesListEveryKeyInByteOrderWithItsType) {
    PreferenceStore s;
    EXPECT_TRUE(s.Entries().empty());
    s.SetString("coins", "2000");
    s.SetInt("TrainerActive", 0);
    s.SetInt("IsSoundOn", 1);
    s.SetString("IsSoundOn", "replaced");
    const auto entries = s.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "IsSoundOn");
    EXPECT_EQ(std::get<std::string>(entries[0].value), "replaced");
    EXPECT_EQ(entries[1].key, "TrainerActive");
    EXPECT_EQ(std::get<std::int32_t>(entries[1].value), 0);
    EXPECT_EQ(entries[2].key, "coins");
    EXPECT_EQ(std::get<std::string>(entries[2].value), "2000");
}

// Spellings that differ in case are separate keys, so the later write to issoundon must leave the
// value 1 under IsSoundOn alone.
TEST(PreferenceStoreTest, KeysAreCaseSensitive) {
    PreferenceStore s;
    s.SetInt("IsSoundOn", 1);
    EXPECT_EQ(s.GetInt("issoundon"), 0);
    EXPECT_EQ(s.GetInt("ISSOUNDON"), 0);
    EXPECT_FALSE(s.HasKey("isSoundOn"));
    s.SetInt("issoundon", 2);
    EXPECT_EQ(s.GetInt("IsSoundOn"), 1);
    EXPECT_EQ(s.GetInt("issoundon"), 2);
}

// Keys and values holding quotes, SQL text, wildcards, parameter markers, NUL bytes or invalid
// UTF-8 must come back byte for byte. The two NUL keys are built with explicit lengths, 10 and 9,
// because both would shrink to "nul" if anything on the way stopped at the zero byte.
TEST(PreferenceStoreTest, HostileKeysAndValuesAreOnlyData) {
    TempDir dir;
    const std::vector<std::string> keys = {
        "'",
        "\"",
        ";",
        "'; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs; --",
        "' OR '1'='1",
        "%",
        "_",
        "a%",
        "\\",
        "?1",
        ":key",
        "",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        "\xff\xfe not UTF-8",
        std::string(5000, 'k'),
    };
    {
        PreferenceStore s;
        s.Open(dir / "prefs.sqlite");
        // Written first and read after reopening: if any of the SQL text below were executed, this
        // row would go with the table's contents.
        s.SetInt("canary", 42);
        // Values start at 1, so a lost key, which reads as 0, cannot pass for a stored one.
        // Distinct numbers also reveal two keys that were merged.
        for (std::size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int>(i) + 1);
        // The suffix keeps these entries apart from the integers. A string written under the same
        // key would replace the integer, since a key holds one value.
        for (std::size_t i = 0; i < keys.size(); ++i) s.SetString(keys[i] + "#s", keys[i]);
        s.SetString("value", "'); DROP TABLE prefs; --");
    }
    PreferenceStore s;
    s.Open(dir / "prefs.sqlite");
    EXPECT_EQ(s.GetInt("canary"), 42);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 1) << "key #" << i;
        EXPECT_EQ(s.GetString(keys[i] + "#s"), keys[i]) << "key #" << i;
    }
    EXPECT_EQ(s.GetString("value"), "'); DROP TABLE prefs; --");
    // No pattern matching: "a%" does not find "ab", "_" does not find "x".
    EXPECT_FALSE(s.HasKey("ab"));
    EXPECT_FALSE(s.HasKey("x"));
    EXPECT_FALSE(s.HasKey("nul"));
}

// One bad file in the store's place: how to make it, and whether its bytes are kept aside.
struct BadFile {
    const char* name;
    std::function<void(const fs::path& store, const std::string& goodBytes)> make;
    bool keepsBytes;  // a regular file whose bytes the set-aside copy must hold
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const BadFile& f, std::ostream* os) {
    *os << f.name;
}

// Runs the same expectations once for each entry of kBadFiles: one warning, one set-aside copy,
// and a new working store at the old path.
class CorruptStoreTest : public testing::TestWithParam<BadFile> {};

TEST_P(CorruptStoreTest, IsMovedAsideWithOneLogLineAndPlayGoesOnFromDefaults) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // The source file has another name and is deleted again, so at this point the directory holds
    // nothing at the store's path.
    const std::string good = MakeStoreBytes(dir / "source.sqlite");
    GetParam().make(file, good);
    // Only a regular file is read. A directory has no bytes to compare, and opening a FIFO for
    // reading would block, as nothing writes to it.
    const std::string before = fs::is_regular_file(file) ? ReadFile(file) : std::string();

    LogCapture log;
    PreferenceStore s;
    s.Open(file);  // never throws, never crashes

    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_EQ(log.Count("moved it aside"), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("starting from defaults"), std::string::npos);

    const std::vector<fs::path> aside = SetAside(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(aside[0].string()), std::string::npos);
    if (GetParam().keepsBytes) {
        EXPECT_EQ(ReadFile(aside[0]), before);
    }

    // Defaults, and a fresh store in the old place that works and lasts.
    EXPECT_FALSE(s.InMemory());
    // The good bytes held coinsPerBet = 25 and a key1 value. Reading defaults here shows that
    // nothing was salvaged from files that were only partly damaged.
    EXPECT_EQ(s.GetInt("coinsPerBet"), 0);
    EXPECT_EQ(s.GetString("key1"), "");
    s.SetString("coins", "2000");
    s.Close();
    PreferenceStore again;
    log.Clear();
    // No log line on the second opening means that the replacement is itself accepted as a valid
    // store, and not set aside in turn.
    again.Open(file);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(again.GetString("coins"), "2000");
}

// The cases range from files that fail at the first bytes to ones with an intact header and damage
// further in, plus a healthy database with the wrong tables and things that are not files. Half of
// the good file and its first 4096 bytes both keep the header, while 50 bytes end inside SQLite's
// 100-byte header.
const BadFile kBadFiles[] = {
    {"TruncatedToHalf",
     [](const fs::path& f, const std::string& good) {
         WriteFile(f, good.substr(0, good.size() / 2));
     },
     true},
    {"TruncatedToOnePage",
     [](const fs::path& f, const std::string& good) { WriteFile(f, good.substr(0, 4096)); }, true},
    {"TruncatedInsideTheHeader",
     [](const fs::path& f, const std::string& good) { WriteFile(f, good.substr(0, 50)); }, true},
    {"Zeroed",
     [](const fs::path& f, const std::string& good) {
         // Keeps the original length, since a file of length zero is a valid new store, as
         // AnEmptyFileIsANewStore checks.
         WriteFile(f, std::string(good.size(), '\0'));
     },
     true},
    {"RandomBytes",
     [](const fs::path& f, const std::string& good) {
         std::string junk(good.size(), '\0');
         // A fixed start value gives the same junk on each run, so a failure can be repeated. It
         // must not be 0, because this shift-and-xor step would then produce zeros forever.
         std::uint64_t x = 0x9E3779B97F4A7C15ull;
         for (char& c : junk) {
             x ^= x << 13, x ^= x >> 7, x ^= x << 17;
             c = static_cast<char>(x);
         }
         WriteFile(f, junk);
     },
     true},
    {"DamagedPageInTheMiddle",
     [](const fs::path& f, const std::string& good) {
         std::string bytes = good;
         // With 4096-byte pages this overwrites offsets 16484 to 17483, inside the fifth page. The
         // header and the first four pages stay intact, so opening must look beyond the start of
         // the file to notice. The size check keeps the loop within a shorter file.
         for (std::size_t i = 4 * 4096 + 100; i < 4 * 4096 + 1100 && i < bytes.size(); ++i)
             bytes[i] = '\x5a';
         WriteFile(f, bytes);
     },
     true},
    {"AnotherProgramsDatabase",
     [](const fs::path& f, const std::string&) {
         // A sound SQLite file that lacks the store's table. It has to be treated like a damaged
         // one, with the other program's data kept in the set-aside copy.
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(
             db,
             "CREATE TABLE accounts (id INTEGER, name TEXT); INSERT INTO accounts VALUES (1, 'a')",
             nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     true},
    {"TextFile",
     [](const fs::path& f, const std::string&) { WriteFile(f, "coins=2000\nIsSoundOn=1\n"); },
     true},
    {"DirectoryInItsPlace",
     [](const fs::path& f, const std::string&) {
         // The file inside makes the directory non-empty, so it cannot be cleared away with a
         // plain remove and has to be moved whole.
         fs::create_directory(f);
         WriteFile(f / "inside", "x");
     },
     false},
    {"FifoInItsPlace", [](const fs::path& f, const std::string&) { ::mkfifo(f.c_str(), 0600); },
     false},
};

INSTANTIATE_TEST_SUITE_P(BadFiles, CorruptStoreTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, which is why the case names are single
                             // joined words.
                             return std::string(i.param.name);
                         });

// SQLite takes a zero-length file as an empty database, so nothing is logged and no copy is left
// beside it.
TEST(PreferenceStoreTest, AnEmptyFileIsANewStore) {
    TempDir dir;
    WriteFile(dir / "prefs.sqlite", "");
    LogCapture log;
    PreferenceStore s;
    s.Open(dir / "prefs.sqlite");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(s.InMemory());
    EXPECT_TRUE(SetAside(dir / "prefs.sqlite").empty());
    s.SetInt("a", 1);
    EXPECT_EQ(s.GetInt("a"), 1);
}

TEST(PreferenceStoreTest, SetAsideNamesCarryTheTimeAndNeverCollide) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // Stopping the clock gives all three set-asides the same stamp, which forces the name
    // collision the test is about.
    Clock::SetFixed(Clock::TimePoint{std::chrono::seconds{1798038245}});
    const std::time_t t = 1798038245;
    std::tm local{};
    // The expected stamp is built in local time, as the names are, so the test passes in any time
    // zone.
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // The previous round left a valid fresh store here. Overwriting it with text makes the
        // next opening set the file aside again.
        WriteFile(file, Key("garbage ", i));
        PreferenceStore s;
        s.Open(file);
    }
    const std::vector<fs::path> aside = SetAside(file);
    ASSERT_EQ(aside.size(), 3u);
    const std::string base = file.string() + ".corrupt-" + stamp;
    EXPECT_EQ(aside[0].string(), base);
    // The counter starts at 2: the first copy has the bare stamp, the second "-2", the third "-3".
    // The contents checked below confirm that an earlier copy is not overwritten by a later one.
    EXPECT_EQ(aside[1].string(), base + "-2");
    EXPECT_EQ(aside[2].string(), base + "-3");
    EXPECT_EQ(ReadFile(aside[0]), "garbage 0");
    EXPECT_EQ(ReadFile(aside[2]), "garbage 2");
    EXPECT_EQ(log.Count("moved it aside"), 3u);
}

// One path runs through a regular file, the other through directories that do not exist. Neither
// can hold a store, and opening does not create the missing directories. This is logged as an
// error, where a set-aside is a warning, because nothing will be saved.
TEST(PreferenceStoreTest, AnUnwritableLocationKeepsTheRunInMemory) {
    TempDir dir;
    WriteFile(dir / "not-a-directory", "x");
    for (const fs::path& file :
         {dir / "not-a-directory" / "prefs.sqlite", dir / "missing" / "dir" / "prefs.sqlite"}) {
        LogCapture log;
        PreferenceStore s;
        s.Open(file);
        ASSERT_EQ(log.Lines().size(), 1u) << file;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("in memory only"), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos);
        EXPECT_TRUE(s.InMemory());
        EXPECT_EQ(s.GetString("coins"), "");
        s.SetString("coins", "2000");  // play goes on: the write is seen by later reads
        EXPECT_EQ(s.GetString("coins"), "2000");
    }
}

// Runs fn as the unprivileged user "nobody" in a child process, so that file permissions apply
// even when the tests run as root. Returns the child's exit status; 0 is success.
int AsNobody(const std::function<int()>& fn) {
    return test::RunInChild([&] {
        // The group is changed first, because after setuid the process no longer has the right to
        // do it. 90 lies outside the codes the callers return, so a failed switch is not mistaken
        // for a failed check. Without root, fn runs as the current user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 90;
        return fn();
    });
}

TEST(PreferenceStoreTest, AnUnreadableFileIsKeptAsItIsAndTheRunGoesOnInMemory) {
    // Permissions say nothing about the bytes: the file stays where it is, untouched, and is
    // there again once it can be read.
    TempDir dir;
    // The child needs write access to the directory so that moving the file aside would be
    // possible. Only then does an empty SetAside list show that the store chose to leave it.
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path file = dir / "prefs.sqlite";
    WriteFile(file, MakeStoreBytes(dir / "source.sqlite"));
    const std::string before = ReadFile(file);
    fs::permissions(file, fs::perms::none);
    const int rc = AsNobody([&] {
        LogCapture log;
        PreferenceStore s;
        s.Open(file);
        // Each check returns its own number, because the outcome reaches the parent only as the
        // exit status. The number in a failure message tells which check broke.
        if (log.Lines().size() != 1 || log.Count("cannot be read") != 1 ||
            log.Count("in memory only") != 1)
            return 1;
        if (!s.InMemory() || !s.Unread() || s.SaveProblem() != "the store file cannot be read")
            return 2;
        // SetInt has to report false, since the value was not saved, while the value itself is
        // still kept for this run.
        if (s.SetInt("coinsPerBet", 5) || s.GetInt("coinsPerBet") != 5) return 3;
        return SetAside(file).empty() ? 0 : 4;
    });
    EXPECT_EQ(rc, 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(file), before);
    PreferenceStore s;
    s.Open(file);
    // The value is 25 from the original file, not the 5 set in the child, which lived only in that
    // process's memory.
    EXPECT_EQ(s.GetInt("coinsPerBet"), 25);
}

// Differs from the unreadable file in that the stored values are available: the run starts from
// the file's contents and not from defaults, although the store reports itself as in memory.
TEST(PreferenceStoreTest, AReadOnlyFileIsReadAndChangesStayInMemory) {
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path file = dir / "prefs.sqlite";
    WriteFile(file, MakeStoreBytes(dir / "source.sqlite"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadFile(file);
    const int rc = AsNobody([&] {
        LogCapture log;
        PreferenceStore s;
        s.Open(file);
        if (log.Lines().size() != 1 || log.Count("cannot be written") != 1) return 1;
        if (!s.InMemory()) return 2;
        if (s.GetInt("coinsPerBet") != 25 || s.GetString("key7") != std::string(200, 'x')) return 3;
        // The change is visible to this run only. The byte comparison after the child ends shows
        // that the file was not touched.
        s.SetInt("coinsPerBet", 10);
        if (s.GetInt("coinsPerBet") != 10) return 4;
        return SetAside(file).empty() ? 0 : 5;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFile(file), before);
}

TEST(PreferenceStoreTest, AFileThatFailsInUseLeavesTheRunInMemoryWithWhatItHeld) {
    // The disk fills up mid-run: a file-size limit makes the next growth of the log fail.
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // The limit applies to the whole process and its hard value could not be raised again without
    // privileges, so it is set in a child that ends with the test.
    const int rc = test::RunInChild([&] {
        PreferenceStore s;
        s.Open(file);
        for (int i = 0; i < 50; ++i) s.SetInt(Key("k", i), i);
        // Going over the limit raises SIGXFSZ, which kills the process by default. When it is
        // ignored, the write fails with an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        std::error_code ec;
        // The larger of the two sizes lets both files be rewritten up to their present length, but
        // stops the larger one from growing.
        const auto size =
            std::max(fs::file_size(file, ec), fs::file_size(file.string() + "-wal", ec));
        const rlimit limit{static_cast<rlim_t>(size), static_cast<rlim_t>(size)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        LogCapture log;
        // 100000 bytes fill about 25 pages of 4096, more than can be written without growing a
        // file.
        s.SetString("coins", std::string(100000, '9'));  // needs new pages: fails on the file
        if (log.Lines().size() != 1 || log.Count("in memory from now on") != 1) return 1;
        if (!s.InMemory()) return 2;
        if (s.GetString("coins") != std::string(100000, '9')) return 3;  // the write is kept
        for (int i = 0; i < 50; ++i) {
            if (s.GetInt(Key("k", i)) != i) return 4;  // and so is everything before it
        }
        // A further write after the switch to memory must work and add no second log line, so the
        // player's log is not filled by one full disk.
        s.SetInt("coinsPerBet", 10);
        return log.Lines().size() == 1 && s.GetInt("coinsPerBet") == 10 ? 0 : 5;
    });
    ASSERT_EQ(rc, 0);
    // Every write acknowledged before the failure is in the file.
    PreferenceStore s;
    s.Open(file);
    EXPECT_FALSE(s.InMemory());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(s.GetInt(Key("k", i)), i);
}

// Unlike a disk failure, an oversized value does not move the run to memory. The one entry is
// dropped with a log line, and the store stays on its file and takes the next write as usual.
TEST(PreferenceStoreTest, AnEntryTooLargeForTheStoreIsRefusedAlone) {
    TempDir dir;
    PreferenceStore s;
    s.Open(dir / "prefs.sqlite");
    s.SetString("coins", "2000");
    LogCapture log;
    // SQLite's length limit is a billion bytes; a view of that length is enough to be refused
    // before anything is read from it.
    const std::string small = "x";
    const std::string_view huge(small.data(), 1'000'000'001);
    s.SetString("big", huge);
    EXPECT_EQ(log.Count("too large"), 1u);
    EXPECT_FALSE(s.InMemory());
    EXPECT_FALSE(s.HasKey("big"));
    s.SetString("coins", "1995");
    EXPECT_EQ(s.GetString("coins"), "1995");
}

// Notes each event as a line: "+key=value" per entry, then "done" or "dropped".
class RecordingObserver : public StoreWriteObserver {
  public:
    // Entries arrive as text, so an integer write shows up as "+coinsPerBet=25". Events are
    // recorded as copies, because the views passed in need not last beyond the call.
    void WriteBegins(Entries entries) override {
        for (const auto& [key, value] : entries) {
            std::string event = "+";
            event += key;
            event += '=';
            // A refused value may be a view of more than is there: only its size is read.
            if (value.size() <= 64) {
                // Appending reads the bytes, which is fine for the short values used here. The
                // refused view claims 1000000001 bytes over a one-character string, so it takes
                // the other branch and only its size is written.
                event += value;
            } else {
                event += std::to_string(value.size());
                event += " bytes";
            }
            events.push_back(std::move(event));
        }
    }
    void WriteEnds(bool committed) override { events.push_back(committed ? "done" : "dropped"); }
    std::vector<std::string> events;
};

TEST(PreferenceStoreTest, AnObserverIsToldOfEveryWriteToTheFileBeforeAndAfter) {
    TempDir dir;
    // Shared ownership lets the test read the recorded events after the store has let go of its
    // observer.
    auto observer = std::make_shared<RecordingObserver>();
    PreferenceStore s;
    s.SetWriteObserver(observer);
    s.SetInt("inMemory", 1);  // nothing reaches a file
    s.Open(dir / "prefs.sqlite");
    s.SetInt("coinsPerBet", 25);
    s.SetString("line", "a\tb");
    const std::pair<std::string_view, std::string_view> together[] = {{"coins", "1990"},
                                                                      {"roundInPlay", ""}};
    // Both entries go in one write, so the observer gets one beginning with two entries and a
    // single end, not two pairs.
    s.SetStrings(together);
    const std::string small = "x";
    // A refused entry is still announced first, then reported as "dropped", so each beginning has
    // its matching end.
    s.SetString("big", std::string_view(small.data(), 1'000'000'001));  // refused: too large
    s.Close();
    s.SetInt("afterClose", 1);
    s.Open(dir / "prefs.sqlite");  // the observer stays through another Open
    s.SetInt("again", 2);
    s.SetWriteObserver(nullptr);
    s.SetInt("unobserved", 3);
    EXPECT_EQ(observer->events,
              (std::vector<std::string>{"+coinsPerBet=25", "done", "+line=a\tb", "done",
                                        "+coins=1990", "+roundInPlay=", "done",
                                        "+big=1000000001 bytes", "dropped", "+again=2", "done"}));
    EXPECT_EQ(s.GetInt("unobserved"), 3);
}

// Both handles stay open throughout, and each must see the other's latest value straight after it
// is written. The separate keys show that neither handle overwrites the other's entries.
TEST(PreferenceStoreTest, TwoHandlesInterleavedLoseNothing) {
    TempDir dir;
    PreferenceStore a;
    PreferenceStore b;
    a.Open(dir / "prefs.sqlite");
    b.Open(dir / "prefs.sqlite");
    for (int i = 0; i < 50; ++i) {
        a.SetInt(Key("a", i), i);
        b.SetInt(Key("b", i), -i);
        a.SetString("shared", Key("a", i));
        EXPECT_EQ(b.GetString("shared"), Key("a", i));
        b.SetString("shared", Key("b", i));
        EXPECT_EQ(a.GetString("shared"), Key("b", i));
        EXPECT_EQ(a.GetInt(Key("b", i)), -i);
        EXPECT_EQ(b.GetInt(Key("a", i)), i);
    }
}

TEST(PreferenceStoreTest, TwoThreadsWritingAtOnceLoseNothing) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // Each thread has its own store object, so the two meet only in the file. Both may find it
    // absent and try to create it at the same moment.
    auto writer = [&](const std::string& prefix) {
        PreferenceStore s;
        s.Open(file);
        for (int i = 0; i < 100; ++i) {
            s.SetInt(Key(prefix, i), i);
            s.SetString("last", prefix);
        }
    };
    std::thread t1(writer, "t1-");
    std::thread t2(writer, "t2-");
    t1.join();
    t2.join();
    PreferenceStore s;
    s.Open(file);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(s.GetInt(Key("t1-", i)), i);
        EXPECT_EQ(s.GetInt(Key("t2-", i)), i);
    }
    // Which thread writes last depends on scheduling, so either prefix is right. Anything else
    // would mean a lost or mixed value.
    const std::string last = s.GetString("last");
    EXPECT_TRUE(last == "t1-" || last == "t2-") << last;
}

TEST(PreferenceStoreTest, ProcessesSharingOneDataDirectoryLoseNoWrite) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    constexpr int kProcesses = 3;
    constexpr int kWrites = 60;
    // Every process starts at once on a file none of them has made yet.
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Opened after the fork, because a SQLite connection must not be carried over into a
            // child process.
            PreferenceStore s;
            s.Open(file);
            // _exit leaves at once, without unwinding or running the exit handlers inherited from
            // the test program. The store is therefore never closed here, and its writes must be
            // in the file all the same.
            if (s.InMemory()) ::_exit(1);
            for (int i = 0; i < kWrites; ++i) {
                // The value encodes both numbers, so a mix-up between processes shows: process 2,
                // write 7 stores 72 under "p2-7".
                s.SetInt(Key("p", p, "-", i), i * 10 + p);
                s.SetString("shared", Key("p", p));
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    {
        PreferenceStore s;
        s.Open(file);
        EXPECT_FALSE(s.InMemory());
        // The parent writes at the same time as the children, as a fourth process on the same
        // file.
        for (int i = 0; i < kWrites; ++i) s.SetInt(Key("parent-", i), i);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Waiting for all children comes before the final reading, which would otherwise miss
        // writes still on their way. It also brings in each exit status.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    LogCapture log;
    PreferenceStore s;
    s.Open(file);
    EXPECT_TRUE(log.Lines().empty());
    for (int i = 0; i < kWrites; ++i) {
        for (int p = 0; p < kProcesses; ++p) {
            EXPECT_EQ(s.GetInt(Key("p", p, "-", i)), i * 10 + p);
        }
        EXPECT_EQ(s.GetInt(Key("parent-", i)), i);
    }
    // The winner varies from run to run, but each candidate, "p0" to "p2", has two characters,
    // while a lost entry would read as empty.
    EXPECT_EQ(s.GetString("shared").size(), 2u);
}

constexpr StringPrefKey kCoins{"coins"};
constexpr IntPrefKey kCoinsPerBet{"coinsPerBet"};

// Values written through a key object and through the static functions land in the same store, so
// each is read back by the other route after reopening. Closing, like OpenInMemory, leaves an
// empty store behind and not a copy of the file's values.
TEST(PreferencesTest, TheProcessStoreOpensAFileAndFallsBackToMemory) {
    TempDir dir;
    const std::string file = (dir / "prefs.sqlite").string();
    Preferences::Open(file);
    EXPECT_EQ(Preferences::FilePath(), file);
    EXPECT_FALSE(Preferences::InMemory());
    kCoins.Set("2000");
    Preferences::SetInt(kCoinsPerBet, 5);
    Preferences::Close();
    EXPECT_TRUE(Preferences::InMemory());
    EXPECT_EQ(kCoins.Get(), "");
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetString(kCoins), "2000");
    EXPECT_EQ(kCoinsPerBet.Get(), 5);
    EXPECT_TRUE(Preferences::HasKey(kCoins));
    Preferences::OpenInMemory();
    EXPECT_EQ(Preferences::FilePath(), "");
    EXPECT_EQ(kCoinsPerBet.Get(), 0);
}

// The process store takes keys with their types only: a bare name, or a key of the other type,
// does not build; a computed name is a key through Raw, from a name that outlives it.
template <typename K>
concept ReadsAsInt = requires(K k) {
    // A call that does not compile makes the concept false instead of stopping the build, so the
    // assertions below can check what must be refused as well as what is allowed.
    Preferences::GetInt(k);
};
template <typename K>
concept ReadsAsString = requires(K k) {
    Preferences::GetString(k);
};
template <typename K, typename V>
concept WritesAsString = requires(K k, V v) {
    Preferences::SetString(k, v);
};
template <typename N>
concept MakesRawKey = requires(N n) {
    // std::forward keeps the kind of argument given in N, so a temporary string is tested as a
    // temporary and not as the named parameter n.
    IntPrefKey::Raw(std::forward<N>(n));
};
static_assert(ReadsAsInt<IntPrefKey> && ReadsAsString<StringPrefKey>);
static_assert(!ReadsAsInt<const char*> && !ReadsAsInt<std::string_view> &&
              !ReadsAsInt<std::string> && !ReadsAsInt<StringPrefKey>);
// The array of 6 characters is the type of a literal such as "coins": five letters and the
// terminating zero.
static_assert(!ReadsAsString<const char (&)[6]> && !ReadsAsString<IntPrefKey>);
static_assert(!WritesAsString<IntPrefKey, std::string_view> && !WritesAsString<StringPrefKey, int>);
static_assert(MakesRawKey<const std::string&> && MakesRawKey<std::string_view>);
// A temporary string would be destroyed while the key still referred to its characters, so it is
// turned away at compile time. Literals are turned away as well.
static_assert(!MakesRawKey<std::string&&> && !MakesRawKey<const char (&)[6]>);

TEST(PreferencesTest, ComputedNamesAndWritesTogetherGoThroughTypedKeys) {
    Preferences::OpenInMemory();
    // Both names are held in variables for the whole test, because the keys made from them refer
    // to these strings.
    const std::string badge = "ShowBadge_" + std::string("PTDeucesWild");
    const std::string waiting = "roundWaiting_" + std::string("PTJokerPoker");
    IntPrefKey::Raw(badge).Set(1);
    Preferences::SetStrings({{kCoins, "1990"}, {StringPrefKey::Raw(waiting), "{\"stake\":10}"}});
    // Reads by plain name through the underlying store, to show that a computed key ends up under
    // exactly the joined text.
    EXPECT_EQ(Preferences::Store().GetInt("ShowBadge_PTDeucesWild"), 1);
    EXPECT_EQ(Preferences::Store().GetString("coins"), "1990");
    EXPECT_EQ(Preferences::Store().GetString("roundWaiting_PTJokerPoker"), "{\"stake\":10}");
    // A key holds one type: the computed string key reads 0 as an integer.
    EXPECT_EQ(IntPrefKey::Raw(waiting).Get(), 0);
    EXPECT_TRUE(Preferences::HasKey(IntPrefKey::Raw(badge)));
}

}  // namespace
}  // namespace vp
