// vpoker history and vpoker stats over what autoplay played through the game screen, and a
// program killed at any moment: every payout in the store has its hand in the history and
// every hand its payout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/PreferenceStore.h"
#include "game/GameRound.h"
#include "game/RoundRecord.h"
#include "history/HandHistory.h"
#include "support/RunCommand.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;
using test::Vpoker;

// Runs the vpoker program itself against a data directory of its own and checks what its history
// and stats commands report. Autoplay fills the store, Json runs a command and parses its output,
// and the tests add up the listed hands again to compare them with the statistics. The kill test
// starts autoplay as a child process, stops it with SIGKILL at varying moments, and then opens the
// store directly to compare the bankroll with the last hand written.
class HistoryCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vpoker-histcmd-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Autoplay(const std::string& args) {
        // The output is thrown away and only the exit status is checked; the directory is quoted
        // because the command is given as one line of text.
        const auto r = RunCommand(Vpoker() + " autoplay --data-dir '" + dir_.string() + "' " +
                                  args + " > /dev/null 2>&1");
        ASSERT_EQ(r.status, 0) << args;
    }
    nlohmann::json Json(const std::string& command) {
        // Error output is dropped so that r.out holds nothing but the JSON. A wrong status is
        // recorded without stopping, and parse then throws if the output is not JSON.
        const auto r = RunCommand(Vpoker() + " " + command + " --data-dir '" + dir_.string() +
                                  "' --json 2>/dev/null");
        EXPECT_EQ(r.status, 0) << command;
        return nlohmann::json::parse(r.out);
    }

    fs::path dir_;
};

TEST_F(HistoryCommandsTest, StatisticsAreTheSumsOverTheStoredHistory) {
    Autoplay("--variant \"JACKS OR BETTER\" --hands 60 --seed 11 --hold random --bet 5 --double 1");
    Autoplay("--variant \"DEUCES WILD\" --hands 40 --seed 12 --hold random --bet 3");

    // 1000 is more than the 60 + 40 hands played, so the list is the whole history and the sums
    // below cover the same hands as the lifetime figures.
    const nlohmann::json hands = Json("history --last 1000");
    ASSERT_EQ(hands.size(), 100u);
    std::int64_t staked = 0, paid = 0, mistakes = 0, deucesHands = 0;
    double cost = 0;
    for (const auto& h : hands) {
        ASSERT_EQ(h["dealt"].size(), 5u);
        ASSERT_EQ(h["final"].size(), 5u);
        ASSERT_EQ(h["held"].get<std::string>().size(), 5u);
        ASSERT_TRUE(h["bestEV"].is_number()) << h.dump();
        EXPECT_GE(h["bestEV"].get<double>(), h["heldEV"].get<double>());
        staked += h["staked"].get<std::int64_t>();
        paid += h["paid"].get<std::int64_t>();
        if (h["mistake"].get<bool>()) {
            ++mistakes;
            cost += h["bestEV"].get<double>() - h["heldEV"].get<double>();
        } else {
            // A hand that is not a mistake was held as well as possible, so its two values agree
            // and it adds nothing to the cost.
            EXPECT_DOUBLE_EQ(h["bestEV"].get<double>(), h["heldEV"].get<double>());
        }
        if (h["variant"] == "DEUCES WILD") ++deucesHands;
    }
    EXPECT_EQ(deucesHands, 40);
    EXPECT_GT(mistakes, 0);

    const nlohmann::json stats = Json("stats");
    const nlohmann::json& life = stats["lifetime"];
    EXPECT_EQ(life["hands"], 100);
    EXPECT_EQ(life["staked"], staked);
    EXPECT_EQ(life["paid"], paid);
    EXPECT_EQ(life["mistakes"], mistakes);
    // The costs are sums of doubles, which may differ in the last digits with the order of adding,
    // hence a tolerance where the coin totals are compared exactly.
    EXPECT_NEAR(life["costCredits"].get<double>(), cost, 1e-9);
    EXPECT_NEAR(life["playingReturn"].get<double>(),
                life["optimalReturn"].get<double>() - life["costShare"].get<double>(), 1e-12);
    // The session is the last visit to a table: the deuces wild run.
    const nlohmann::json& session = stats["session"];
    EXPECT_EQ(session["hands"], 40);
    // One point before the first hand and one after each of the 40.
    EXPECT_EQ(session["bankroll"].size(), 41u);
    ASSERT_EQ(stats["variants"].size(), 2u);
    EXPECT_EQ(stats["variants"][0]["variant"], "JACKS OR BETTER");
    EXPECT_EQ(stats["variants"][0]["hands"], 60);

    const nlohmann::json deuces = Json("stats --variant \"DEUCES WILD\"");
    EXPECT_EQ(deuces["lifetime"]["hands"], 40);
    // The chart ends at the bankroll the store holds.
    const auto coins = RunCommand(Vpoker() + " prefs get coins --data-dir '" + dir_.string() + "'");
    // The coins preference is text, so the tool prints it in quotes with a newline after it, and
    // the expected string is built the same way.
    EXPECT_EQ("\"" + std::to_string(session["bankroll"].back().get<std::int64_t>()) + "\"\n",
              coins.out);

    const nlohmann::json onlyMistakes = Json("history --last 1000 --mistakes");
    EXPECT_EQ(static_cast<std::int64_t>(onlyMistakes.size()), mistakes);
    EXPECT_EQ(Json("history --last 3").size(), 3u);
}

TEST_F(HistoryCommandsTest, ExactPlayMakesNoMistakes) {
    Autoplay("--variant \"DEUCES WILD\" --hands 80 --seed 5 --hold exact --bet 5");
    const nlohmann::json stats = Json("stats");
    EXPECT_EQ(stats["lifetime"]["hands"], 80);
    EXPECT_EQ(stats["lifetime"]["valued"], 80);
    EXPECT_EQ(stats["lifetime"]["mistakes"], 0);
    EXPECT_EQ(stats["lifetime"]["costCredits"], 0.0);
    EXPECT_EQ(stats["lifetime"]["grade"], "A+");
    // With no mistakes the cost share is zero, so the two returns must be equal to the last digit
    // and no tolerance is needed.
    EXPECT_EQ(stats["lifetime"]["playingReturn"], stats["lifetime"]["optimalReturn"]);
}

TEST_F(HistoryCommandsTest, BadInputIsRefused) {
    EXPECT_EQ(
        RunCommand(Vpoker() + " history --data-dir '" + (dir_ / "none").string() + "' 2>/dev/null")
            .status,
        2);
    // Asking for the history of a directory that is not there must not create it as a side effect.
    EXPECT_FALSE(fs::exists(dir_ / "none"));
    EXPECT_EQ(RunCommand(Vpoker() + " stats --variant NOPE --data-dir '" + dir_.string() +
                         "' 2>/dev/null")
                  .status,
              2);
    // A directory never played in has no hands.
    EXPECT_EQ(Json("history").size(), 0u);
    EXPECT_EQ(Json("stats")["lifetime"]["hands"], 0);
}

std::int64_t HandsIn(const fs::path& dir) {
    PreferenceStore store;
    store.Open(dir / "prefs.sqlite");
    // Stays 0 unless the query delivers a row, so the kill test can keep asking while the first
    // run is still starting up.
    std::int64_t hands = 0;
    store.Query("SELECT count(*) FROM hands", {}, [&](const PreferenceStore::RecordRow& r) {
        hands = std::get<std::int64_t>(r.at(0));
    });
    return hands;
}

// The bankroll the store holds is the last hand's, less the stake of the round in play.
void ExpectBankrollMatchesHistory(const fs::path& dir, int kill, std::int64_t& handsBefore) {
    PreferenceStore store;
    store.Open(dir / "prefs.sqlite");
    const std::string coinsText = store.GetString("coins");
    // Not empty while a round is in play: its stake has left the coins, but its hand is not in the
    // history yet.
    const std::string round = store.GetString(GameRound::kRoundInPlayKey);
    const std::vector<HandRecord> last = HandHistory::Recent(store, 1);
    std::int64_t hands = 0;
    store.Query("SELECT count(*) FROM hands", {}, [&](const PreferenceStore::RecordRow& r) {
        hands = std::get<std::int64_t>(r.at(0));
    });
    store.Close();
    // Leaves handsBefore as it was, so the next kill is still compared with the last count known.
    if (coinsText.empty()) return;  // killed before the first write
    const std::int64_t coins = std::stoll(coinsText);
    std::int64_t stake = 0;
    if (!round.empty()) {
        const RoundReading reading = RoundRecord::Read(round);
        // A failed ASSERT returns from this helper only; the test's loop goes on to the next kill.
        ASSERT_TRUE(reading.record) << round;
        stake = reading.record->stake;
    }
    // With no hand stored, the bankroll before the round is the one the first run was given with
    // --coins, so this number must match that argument in the kill test.
    const std::int64_t before = last.empty() ? 100000000 : last.front().bankroll;
    // For example, a last hand that left 2000 and a round in play with a stake of 5 must go with
    // 1995 coins. A payout stored without its hand, or a hand without its payout, breaks the
    // equation.
    EXPECT_EQ(coins, before - stake)
        << "kill " << kill << ", " << hands << " hands, round " << round.substr(0, 80);
    // A hand once written must outlive later kills, so the count may stay the same from one run to
    // the next but never fall.
    EXPECT_GE(hands, handsBefore) << "kill " << kill;
    handsBefore = hands;
}

TEST_F(HistoryCommandsTest, KillLeavesBothOrNeither) {
    // A fixed seed gives the same series of delays each time the test runs; where the child stands
    // when it is killed still depends on the machine.
    std::mt19937 rng(77);
    std::int64_t hands = 0;
    const std::string bin = VPOKER_BIN;
    for (int kill = 0; kill < 12; ++kill) {
        // Seeds 100 to 111, so that each run deals different cards.
        const std::string seed = std::to_string(100 + kill);
        // Exact holds at bet 1 from a large first bankroll, so that no run goes broke; later
        // runs start from what the store holds.
        std::vector<std::string> args{bin, "autoplay", "--variant", "JACKS OR BETTER"};
        for (const char* a :
             {"--hands", "100000", "--hold", "exact", "--bet", "1", "--double", "2", "--seed"})
            args.emplace_back(a);
        args.push_back(seed);
        args.emplace_back("--data-dir");
        args.push_back(dir_.string());
        if (kill == 0) {
            args.emplace_back("--coins");
            args.emplace_back("100000000");
        }
        // execv wants pointers that can be written through and a null at the end. They point into
        // the strings of args, so args must be complete first: adding to it later could move the
        // strings.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child sends its output to /dev/null and becomes vpoker. If execv fails it leaves
            // at once with 127 through _exit, without running the test program's own exit
            // handlers.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(bin.c_str(), argv.data());
            ::_exit(127);
        }
        // At a random moment; the first run once it has stored a hand (a slow machine takes a
        // while to build the exact tables).
        for (int wait = 0; kill == 0 && wait < 600 && HandsIn(dir_) == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Between 100 and 600 ms. For the first run this comes on top of the wait above, which
        // gives up after 600 rounds of 100 ms, about a minute.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 600)(rng)));
        ::kill(pid, SIGKILL);
        // Waiting for the child both collects it and makes sure it is gone before the store is
        // opened for checking.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that ended by itself, for example with 127 after a failed execv, was not
        // interrupted while playing and would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status))
            << "run " << kill << " ended before it was killed: " << status;
        ExpectBankrollMatchesHistory(dir_, kill, hands);
    }
    // Without a stored hand the comparisons would have passed on an empty history, so at least one
    // is required at the end.
    EXPECT_GT(hands, 0);
}

}  // namespace
}  // namespace vp
