// The store never loses a sound file to an ordinary failure: a full disk, a read-only disk,
// another program's lock, a write-ahead log that is not a file. Each is set up as a player's
// machine meets it (the disk ones on a tmpfs of their own in a private mount namespace) and the
// store must read what the file holds, say why it cannot save, play on in memory, and leave
// the file with its last committed state.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "engine/DataDirectoryLock.h"
#include "engine/PreferenceStore.h"
#include "support/PrivateMount.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::LogCapture;
using test::TempDir;

std::string Key(int n) {
    std::string k = "k";
    k += std::to_string(n);
    return k;
}

// How many files a set-aside left in dir ("prefs.sqlite.corrupt-...").
int SetAsideCount(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    return n;
}

// A closed store holding a bankroll of 5000, a denomination of 25 and twenty more keys.
void MakeStore(const fs::path& file) {
    PreferenceStore s;
    s.Open(file);
    s.SetString("coins", "5000");
    s.SetInt("coinsPerBet", 25);
    for (int i = 0; i < 20; ++i) s.SetInt(Key(i), i);
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

TEST(StoreFailure, AFullDiskNeverSetsASoundStoreAsideAndLosesNothing) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    const int rc = test::WithTmpfs(dir.Path(), 512, [&] {
        MakeStore(file);
        test::FillDisk(dir.Path());
        {
            LogCapture log;
            PreferenceStore s;
            s.Open(file);
            CHILD_CHECK(log.Count("moved it aside") == 0);
            CHILD_CHECK(log.Count("cannot be written (the disk is full") == 1);
            CHILD_CHECK(s.SaveProblem() == "the disk is full");
            // Reads keep working; a write is reported unsaved and the run goes on with it.
            CHILD_CHECK(s.GetString("coins") == "5000");
            CHILD_CHECK(s.GetInt("coinsPerBet") == 25 && s.GetInt("k19") == 19);
            CHILD_CHECK(!s.SetString("coins", "4995"));
            CHILD_CHECK(s.GetString("coins") == "4995");
            CHILD_CHECK(s.UnsavedWrites() == 1);
        }
        CHILD_CHECK(SetAsideCount(dir.Path()) == 0);
        fs::remove(dir / "fill");

        // With room again the file is as it was, and writable.
        PreferenceStore s;
        s.Open(file);
        CHILD_CHECK(!s.HasSaveProblem());
        CHILD_CHECK(s.GetString("coins") == "5000");
        CHILD_CHECK(s.SetString("coins", "5005"));

        // Full while in use: the write that needs room fails, the run goes on in memory with
        // everything, and the file keeps its last commit.
        test::FillDisk(dir.Path());
        LogCapture log;
        const std::string big(100000, '9');
        CHILD_CHECK(!s.SetString("coins", big));
        CHILD_CHECK(log.Count("in memory from now on") == 1);
        CHILD_CHECK(s.SaveProblem() == "the disk is full");
        CHILD_CHECK(s.GetString("coins") == big && s.GetInt("k7") == 7);
        CHILD_CHECK(!s.SetInt("coinsPerBet", 5));
        s.Close();
        fs::remove(dir / "fill");
        PreferenceStore again;
        again.Open(file);
        CHILD_CHECK(again.GetString("coins") == "5005" && again.GetInt("coinsPerBet") == 25);
        CHILD_CHECK(SetAsideCount(dir.Path()) == 0);
        return 0;
    });
    if (rc == test::kCannotMount) GTEST_SKIP() << test::kCannotMountMessage;
    EXPECT_EQ(rc, 0);
}

TEST(StoreFailure, AReadOnlyDiskIsReadWithItsWriteAheadLogAndNeverWritten) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    const fs::path wal = dir / "prefs.sqlite-wal";
    const int rc = test::WithTmpfs(dir.Path(), 2048, [&] {
        MakeStore(file);
        // Closed cleanly: the file alone holds the store.
        CHILD_CHECK(test::RemountReadOnly(dir.Path()));
        {
            LogCapture log;
            PreferenceStore s;
            s.Open(file);
            CHILD_CHECK(log.Count("moved it aside") == 0 && log.Count("not an error") == 0);
            CHILD_CHECK(log.Count("cannot be written (the disk is read-only") == 1);
            CHILD_CHECK(s.SaveProblem() == "the disk is read-only");
            CHILD_CHECK(s.GetString("coins") == "5000" && s.GetInt("coinsPerBet") == 25);
            CHILD_CHECK(!s.SetString("coins", "4995") && s.GetString("coins") == "4995");
        }
        CHILD_CHECK(::mount(nullptr, dir.Path().c_str(), nullptr, MS_REMOUNT, nullptr) == 0);

        // A run that died after its last write: that write is only in the write-ahead log, and
        // no index file is beside it (SQLite cannot make one on a read-only disk).
        const int died = test::RunInChild([&] {
            PreferenceStore s;
            s.Open(file);
            s.SetString("coins", "5200");
            ::_exit(0);  // no close: the log is not folded into the file
            return 0;
        });
        CHILD_CHECK(died == 0);
        CHILD_CHECK(fs::file_size(wal) > 0);
        fs::remove(dir / "prefs.sqlite-shm");
        CHILD_CHECK(test::RemountReadOnly(dir.Path()));
        LogCapture log;
        PreferenceStore s;
        s.Open(file);
        CHILD_CHECK(log.Count("moved it aside") == 0);
        CHILD_CHECK(s.SaveProblem() == "the disk is read-only");
        CHILD_CHECK(s.GetString("coins") == "5200" && s.GetInt("k3") == 3);
        CHILD_CHECK(SetAsideCount(dir.Path()) == 0);
        return 0;
    });
    if (rc == test::kCannotMount) GTEST_SKIP() << test::kCannotMountMessage;
    EXPECT_EQ(rc, 0);
}

TEST(StoreFailure, AStoreLockedByAnotherProgramIsReadAndNeverSetAside) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    MakeStore(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(Exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
    {
        LogCapture log;
        PreferenceStore s;
        s.SetBusyTimeout(200ms);
        s.Open(file);
        EXPECT_EQ(log.Count("moved it aside"), 0u);
        EXPECT_EQ(log.Count("cannot be written (another program is using the store"), 1u);
        EXPECT_EQ(s.SaveProblem(), "another program is using the store");
        EXPECT_EQ(s.GetString("coins"), "5000");
        EXPECT_FALSE(s.SetString("coins", "4995"));
        EXPECT_EQ(s.GetString("coins"), "4995");
    }
    ASSERT_EQ(Exec(other, "ROLLBACK"), SQLITE_OK);

    // Taken while a run has the store open: that write waits, fails, and the run goes on in
    // memory.
    PreferenceStore s;
    s.SetBusyTimeout(200ms);
    s.Open(file);
    EXPECT_FALSE(s.HasSaveProblem());
    ASSERT_EQ(Exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    EXPECT_FALSE(s.SetString("coins", "4990"));
    EXPECT_EQ(log.Count("in memory from now on"), 1u);
    EXPECT_EQ(s.SaveProblem(), "another program is using the store");
    EXPECT_EQ(s.GetString("coins"), "4990");
    EXPECT_EQ(s.GetInt("k5"), 5);
    ASSERT_EQ(Exec(other, "ROLLBACK"), SQLITE_OK);
    sqlite3_close(other);
    s.Close();

    PreferenceStore again;
    again.Open(file);
    EXPECT_EQ(again.GetString("coins"), "5000");
    EXPECT_EQ(SetAsideCount(dir.Path()), 0);
}

TEST(StoreFailure, AWriteAheadLogThatIsNotAFileNeverSetsAGoodStoreAside) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    MakeStore(file);
    const std::string before = test::ReadFile(file);
    fs::create_directory(dir / "prefs.sqlite-wal");
    {
        LogCapture log;
        PreferenceStore s;
        s.Open(file);
        EXPECT_EQ(log.Count("moved it aside"), 0u);
        EXPECT_EQ(log.Count("cannot be written (prefs.sqlite-wal is not a file"), 1u);
        EXPECT_EQ(s.SaveProblem(), "prefs.sqlite-wal is not a file");
        EXPECT_EQ(s.GetString("coins"), "5000");
        EXPECT_EQ(s.GetInt("coinsPerBet"), 25);
        EXPECT_FALSE(s.SetString("coins", "4995"));
    }
    EXPECT_EQ(SetAsideCount(dir.Path()), 0);
    EXPECT_EQ(test::ReadFile(file), before);
    fs::remove(dir / "prefs.sqlite-wal");
    PreferenceStore s;
    s.Open(file);
    EXPECT_FALSE(s.HasSaveProblem());
    EXPECT_EQ(s.GetString("coins"), "5000");
    EXPECT_TRUE(s.SetString("coins", "5005"));
}

// Something other than a file where the lock file goes: a second game is refused all the same.
TEST(StoreFailure, ALockPathThatIsNotAFileStillRefusesASecondGame) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& lock);
    };
    const Case cases[] = {
        {"directory", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"pipe", [](const fs::path& lock) { ::mkfifo(lock.c_str(), 0600); }},
        {"link", [](const fs::path& lock) { fs::create_symlink("/nonexistent/elsewhere", lock); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir / DataDirectoryLock::kFileName);
        int ready[2];
        int hold[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(hold), 0);
        const pid_t first = ::fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            ::close(hold[1]);
            std::string holder;
            const char ok = DataDirectoryLock::Acquire(dir.Path(), holder) ? '1' : '0';
            [[maybe_unused]] const ssize_t w = ::write(ready[1], &ok, 1);
            char c2 = 0;
            [[maybe_unused]] const ssize_t r = ::read(hold[0], &c2, 1);  // until told to go
            ::_exit(0);
        }
        char got = 0;
        ASSERT_EQ(::read(ready[0], &got, 1), 1);
        EXPECT_EQ(got, '1') << c.name;
        std::string holder;
        EXPECT_FALSE(DataDirectoryLock::Acquire(dir.Path(), holder)) << c.name;
        ::close(hold[1]);
        int status = 0;
        ::waitpid(first, &status, 0);
        // Once the first has gone, the directory is free again.
        EXPECT_TRUE(DataDirectoryLock::Acquire(dir.Path(), holder)) << c.name;
        DataDirectoryLock::Release();
        for (int fd : {ready[0], ready[1], hold[0]}) ::close(fd);
    }
}

}  // namespace
}  // namespace vp
