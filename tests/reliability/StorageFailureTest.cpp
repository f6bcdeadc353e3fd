// The program as a player runs it against the storage failures of a desktop: a full disk, a
// read-only disk, a lock file that is not a file, a bankroll written by the tool as an integer,
// a data directory that is not there. The disks are tmpfs mounts of their own in a private
// mount namespace (skipped where mounting is not permitted).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/PreferenceStore.h"
#include "support/PrivateMount.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const fs::path& p) {
    std::string s = "'";
    s += p.string();
    s += "'";
    return s;
}

// Text around a number, built by appending (GCC 12 warns falsely on "literal" + to_string).
std::string Around(const char* before, std::int64_t n, const char* after) {
    std::string s = before;
    s += std::to_string(n);
    s += after;
    return s;
}

// Scratch space for the runs' standard error, outside the data directory's disk.
class StorageFailure : public ::testing::Test {
  protected:
    Outcome Vpoker(const std::string& args) {
        const fs::path err = work_ / "err";
        const test::CommandResult r =
            test::RunCommand("cd " + Quoted(work_.Path()) + " && " + test::Vpoker() + " " + args +
                             " 2>" + Quoted(err));
        return {r.status, r.out, test::ReadFile(err)};
    }
    std::string At() const { return " --data-dir " + Quoted(data_.Path()); }
    std::string Autoplay(int hands, const std::string& more = "") const {
        return Around("autoplay --variant 'JACKS OR BETTER' --hands ", hands,
                      " --seed 3 --hold exact --json") +
               more + At();
    }
    static std::int64_t Start(const Outcome& o) {
        return nlohmann::json::parse(o.out, nullptr, false).value("start", std::int64_t{-1});
    }
    static std::int64_t End(const Outcome& o) {
        return nlohmann::json::parse(o.out, nullptr, false).value("end", std::int64_t{-1});
    }
    std::string StoredCoins() {
        const Outcome o = Vpoker("prefs get coins" + At());
        return o.status == 0 ? o.out : Around("exit ", o.status, ": ") + o.err;
    }
    int SetAsideCount() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(data_.Path()))
            n += e.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
        return n;
    }

    test::TempDir work_;
    test::TempDir data_;
};

TEST_F(StorageFailure, AFullDiskKeepsTheBankrollAndSaysSo) {
    const int rc = test::WithTmpfs(data_.Path(), 512, [&] {
        const Outcome first = Vpoker(Autoplay(10, " --coins 5000"));
        CHILD_CHECK(first.status == 0);
        const std::string coins = Around("\"", End(first), "\"\n");
        test::FillDisk(data_.Path());

        // The intact store is listed as it is, and nothing is set aside.
        const Outcome list = Vpoker("prefs list" + At());
        CHILD_CHECK(list.status == 0);
        CHILD_CHECK(list.out.find("coins = " + coins) != std::string::npos);
        CHILD_CHECK(list.err.find("the disk is full") != std::string::npos);
        CHILD_CHECK(SetAsideCount() == 0);

        // A write fails as a failure; a game plays on from the stored bankroll, says it could
        // not save, and fails too.
        const Outcome set = Vpoker("prefs set coinsPerBet 10 --int" + At());
        CHILD_CHECK(set.status == 1);
        CHILD_CHECK(set.err.find("cannot be written (the disk is full)") != std::string::npos);
        const Outcome game = Vpoker(Autoplay(3));
        CHILD_CHECK(game.status == 1 && Start(game) == End(first));
        CHILD_CHECK(game.err.find("vpoker: progress cannot be saved (the disk is full)") !=
                    std::string::npos);

        // Room for the store to open but not for the write: the write alone fails.
        fs::resize_file(data_ / "fill", fs::file_size(data_ / "fill") - 64 * 1024);
        const Outcome big = Vpoker("prefs set note " + std::string(60000, 'x') + At());
        CHILD_CHECK(big.status == 1);
        CHILD_CHECK(big.err.find("vpoker prefs: cannot write \"note\" (the disk is full)") !=
                    std::string::npos);

        // Room again: the bankroll is the one from before the disk filled, and the game saves.
        fs::remove(data_ / "fill");
        CHILD_CHECK(StoredCoins() == coins);
        const Outcome again = Vpoker(Autoplay(1));
        CHILD_CHECK(again.status == 0 && Start(again) == End(first));
        CHILD_CHECK(SetAsideCount() == 0);
        return 0;
    });
    if (rc == test::kCannotMount) GTEST_SKIP() << test::kCannotMountMessage;
    EXPECT_EQ(rc, 0);
}

TEST_F(StorageFailure, AReadOnlyDiskIsReadAndTheGameShowsWhyItCannotSave) {
    test::WriteFile(work_ / "banner.json", R"([
        {"wait": 1},
        {"expect": {"element": "StoreProblemBanner/Strip/Text",
                    "text": "Progress cannot be saved: the disk is read-only."}},
        {"screen": "game"},
        {"frames": 2},
        {"expect": {"element": "StoreProblemBanner/Strip/Text", "visible": true}}
    ])");
    const int rc = test::WithTmpfs(data_.Path(), 2048, [&] {
        const Outcome first = Vpoker(Autoplay(10, " --coins 5000"));
        CHILD_CHECK(first.status == 0);
        const std::string coins = Around("\"", End(first), "\"\n");
        CHILD_CHECK(test::RemountReadOnly(data_.Path()));

        const Outcome list = Vpoker("prefs list --json" + At());
        CHILD_CHECK(list.status == 0);
        CHILD_CHECK(list.out.find(Around(R"({"key":"coins","type":"string","value":")", End(first),
                                         "\"}")) != std::string::npos);
        CHILD_CHECK(list.err.find("not an error") == std::string::npos);

        const Outcome script = Vpoker("script --json " + Quoted(work_ / "banner.json") + At());
        const auto report = nlohmann::json::parse(script.out, nullptr, false);
        CHILD_CHECK(report.is_object() && report.value("ok", false));

        const Outcome game = Vpoker(Autoplay(3));
        CHILD_CHECK(game.status == 1 && Start(game) == End(first));
        CHILD_CHECK(game.err.find("progress cannot be saved (the disk is read-only)") !=
                    std::string::npos);
        CHILD_CHECK(StoredCoins() == coins);
        return 0;
    });
    if (rc == test::kCannotMount) GTEST_SKIP() << test::kCannotMountMessage;
    EXPECT_EQ(rc, 0);
}

TEST_F(StorageFailure, AStoreThatCannotBeReadIsNotListedAsEmpty) {
    const int rc = test::WithTmpfs(data_.Path(), 512, [&] {
        // Damaged, on a disk where it cannot be moved aside: nothing of it can be read.
        test::WriteFile(data_ / "prefs.sqlite", std::string(8192, 'Z'));
        CHILD_CHECK(test::RemountReadOnly(data_.Path()));
        const Outcome list = Vpoker("prefs list" + At());
        CHILD_CHECK(list.status == 1 && list.out.empty());
        CHILD_CHECK(list.err.find("vpoker prefs: the store in") != std::string::npos);
        CHILD_CHECK(list.err.find("cannot be read (the store is damaged and cannot be moved "
                                  "aside)") != std::string::npos);
        CHILD_CHECK(test::ReadFile(data_ / "prefs.sqlite") == std::string(8192, 'Z'));
        return 0;
    });
    if (rc == test::kCannotMount) GTEST_SKIP() << test::kCannotMountMessage;
    EXPECT_EQ(rc, 0);
}

TEST_F(StorageFailure, PrefsLooksOnlyAtADataDirectoryThatIsThere) {
    test::WriteFile(work_ / "a-file", "x");
    struct Case {
        const char* args;
        int status;
        const char* says;  // part of the one line on standard error
    };
    const Case cases[] = {
        {"prefs list --data-dir does/not/exist", 2,
         "the data directory \"does/not/exist\" does not exist"},
        {"prefs get coins --data-dir does/not/exist", 2, "does not exist"},
        {"prefs list --data-dir a-file", 2, "\"a-file\" is not a directory"},
        {"prefs set coins 5 --data-dir a-file", 2, "is not a directory"},
        {"prefs list --data-dir \"$(printf 'no\\nsuch\\033[2J')\"", 2,
         "\"no\\nsuch\\x1b[2J\" does not exist"},
    };
    for (const Case& c : cases) {
        const Outcome o = Vpoker(c.args);
        EXPECT_EQ(o.status, c.status) << c.args;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": " << o.err;
        EXPECT_EQ(o.out, "") << c.args;
    }
    // Nothing was made on the way.
    EXPECT_FALSE(fs::exists(work_ / "does"));
    EXPECT_EQ(test::ReadFile(work_ / "a-file"), "x");
    // A write makes its directory, as a game run does.
    EXPECT_EQ(Vpoker("prefs set coins 5 --data-dir new/dir").status, 0);
    EXPECT_TRUE(fs::exists(work_ / "new" / "dir" / "prefs.sqlite"));
}

TEST_F(StorageFailure, TheBankrollThePrefsToolSetsIsTheOneTheGameStartsWith) {
    for (const char* form : {"", " --int"}) {
        fs::remove_all(data_ / "prefs.sqlite");
        ASSERT_EQ(Vpoker(std::string("prefs set coins 5000") + form + At()).status, 0) << form;
        const Outcome game = Vpoker(Autoplay(1));
        EXPECT_EQ(game.status, 0) << form << game.err;
        EXPECT_EQ(Start(game), 5000) << form;
    }
}

TEST_F(StorageFailure, ALockFileThatIsADirectoryStillRefusesASecondGame) {
    fs::create_directory(data_ / "vpoker.lock");
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execl(VPOKER_BIN, VPOKER_BIN, "autoplay", "--variant", "JACKS OR BETTER", "--hands",
                "100000000", "--coins", "1000000000", "--data-dir", data_.Path().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Once the first game plays (it holds the directory then), a second is refused.
    bool playing = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!playing && std::chrono::steady_clock::now() < deadline &&
           ::waitpid(first, nullptr, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!fs::exists(data_ / "prefs.sqlite")) continue;
        PreferenceStore look;
        look.Open(data_ / "prefs.sqlite");
        playing = look.GetInt("NumberOfPlays") > 0;
    }
    ASSERT_TRUE(playing);
    const Outcome second = Vpoker(Autoplay(10));
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(second.status, 3) << second.err;
    EXPECT_NE(second.err.find("is in use by another vpoker"), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "");
}

}  // namespace
}  // namespace vp
