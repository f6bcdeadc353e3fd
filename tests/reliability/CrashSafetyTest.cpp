// The real program killed at random moments: `vpoker autoplay` plays on one data directory, is
// killed with SIGKILL, and starts again on the same directory, fifty times. The store's write
// journal (VPOKER_STORE_JOURNAL) says what the program committed last; after every kill the
// store must open cleanly and hold exactly that (or the write that was under way when the kill
// came, which SQLite commits whole or not at all). A round cut off between its stake and its
// payout stays on the table with its stake taken, and the next run in its variant plays it out
// (a run in another variant leaves it waiting); only a stake whose cards were not yet dealt
// comes back.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cards/CardText.h"
#include "cards/Deck.h"
#include "engine/PreferenceStore.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "game/RoundRecord.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"
#include "variants/VariantCatalogue.h"

extern char** environ;

namespace vp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const kVariants[] = {"JACKS OR BETTER", "DEUCES WILD", "JOKER POKER"};
const char* const kVariantClasses[] = {"PTJacksOrBetter", "PTDeucesWild", "PTJokerPoker"};

// The keys that hold a round on a table: the round in play, and those waiting for their own
// variant's table.
std::vector<std::string> RoundKeys() {
    std::vector<std::string> keys{GameRound::kRoundInPlayKey};
    for (const char* variant : kVariantClasses)
        keys.push_back(GameRound::kWaitingRoundKeyPrefix + std::string(variant));
    return keys;
}

// A child process of the test: the program with its output in files.
class Child {
  public:
    Child(const std::vector<std::string>& args, const fs::path& out, const fs::path& err,
          const std::vector<std::string>& extraEnv) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    void Kill() { ::kill(pid_, SIGKILL); }
    // The raw wait status.
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status;
    }
    bool Exited() {
        int status = 0;
        if (reaped_) return true;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            status_ = status;
        }
        return reaped_;
    }
    int Status() const { return status_; }

  private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// What the write journal says the store holds: every key as its last committed write left
// it, and the same with the write that had begun when the process died (its commit not noted:
// the kill came in between). The store must be in one of the two states, as a whole. After
// each kill the test notes in the journal which it was ("done" or "dropped"), so that the
// next run's writes do not run into the cut-off one.
struct Journal {
    std::map<std::string, std::string> committed;
    std::map<std::string, std::string> withPending;
    bool pending = false;
};

Journal ReadJournal(const fs::path& file) {
    Journal j;
    std::ifstream in(file);
    std::string line;
    std::vector<std::pair<std::string, std::string>> group;
    while (std::getline(in, line)) {
        if (line == "done") {
            for (const auto& [key, value] : group) j.committed[key] = value;
            group.clear();
            continue;
        }
        if (line == "dropped") {
            group.clear();
            continue;
        }
        if (line.rfind("begin\t", 0) != 0) continue;  // a line cut off by the kill
        const auto tab = line.find('\t', 6);
        if (tab == std::string::npos) continue;
        group.emplace_back(line.substr(6, tab - 6), line.substr(tab + 1));
    }
    j.withPending = j.committed;
    for (const auto& [key, value] : group) j.withPending[key] = value;
    j.pending = !group.empty();
    return j;
}

// Every committed change of the bankroll in the journal, checked against the round records:
// a stake goes down together with the record that holds it, a payout (or a refund) comes with
// the record cleared, and nothing else moves the bankroll (a payout ticking in would show as
// small steps of its own). The journal's first write is the run's starting bankroll. Returns
// the problems found, one a line.
std::string CheckBankrollChanges(const fs::path& file, int& stakes, int& settled) {
    std::ifstream in(file);
    std::string line;
    std::vector<std::pair<std::string, std::string>> group;
    std::optional<std::int64_t> coins;
    std::string problems;
    int groupNumber = 0;
    while (std::getline(in, line)) {
        if (line == "dropped") {
            group.clear();
            continue;
        }
        if (line != "done") {
            if (line.rfind("begin\t", 0) != 0) continue;
            const auto tab = line.find('\t', 6);
            if (tab != std::string::npos)
                group.emplace_back(line.substr(6, tab - 6), line.substr(tab + 1));
            continue;
        }
        ++groupNumber;
        std::optional<std::int64_t> now;
        std::optional<std::string> record;
        for (const auto& [key, value] : group) {
            if (key == "coins") now = ParseBankroll(value);
            if (key == GameRound::kRoundInPlayKey) record = value;
        }
        group.clear();
        if (!now) continue;
        if (coins && *now != *coins) {
            const std::string at = "write " + std::to_string(groupNumber) + ": " +
                                   std::to_string(*coins) + " -> " + std::to_string(*now);
            if (!record) {
                problems += at + " without the round record\n";
            } else if (*now < *coins) {
                const auto r = nlohmann::json::parse(*record, nullptr, false);
                if (!r.is_object() || r.value("stake", std::int64_t{0}) != *coins - *now)
                    problems += at + " with the record " + *record + "\n";
                ++stakes;
            } else if (!record->empty()) {
                problems += at + " leaves the record " + *record + "\n";
            } else {
                ++settled;
            }
        }
        coins = now;
    }
    return problems;
}

// A deal at a bet of one credit at five coins, as the table records it: the hand, the rest of
// the deck under it in deck order, the holds made and whether DRAW was pressed.
std::string DealRecord(const char* variant, const char* hand, std::array<int, 5> holds,
                       bool drawn) {
    const auto paytable = VariantCatalogue::Create(variant, false);
    RoundRecord r;
    r.kind = RoundRecord::Kind::Deal;
    r.stake = 5;
    r.variant = variant;
    r.bet = 1;
    r.coinsPerBet = 5;
    std::string error;
    EXPECT_TRUE(ParseHandLine(hand, *paytable->deck, r.cards, error)) << error;
    for (const Card& c : paytable->deck->cards)
        if (std::none_of(r.cards.begin(), r.cards.end(),
                         [&c](const Card& held) { return SameCard(c, held); }))
            r.pile.push_back(c);
    r.holds = holds;
    r.drawn = drawn;
    return r.ToText();
}

// A double-up of a payout of 10 coins before the pick: the dealer's card and four face down.
std::string DoubleUpRecord(const char* variant, const char* cards) {
    RoundRecord r;
    r.kind = RoundRecord::Kind::DoubleUp;
    r.stake = 10;
    r.variant = variant;
    r.bet = 1;
    r.coinsPerBet = 5;
    std::string error;
    EXPECT_TRUE(ParseHandLine(cards, StandardDeck(), r.cards, error)) << error;
    return r.ToText();
}

std::size_t FileSize(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : static_cast<std::size_t>(n);
}

class CrashSafety : public ::testing::Test {
  protected:
    fs::path Data() const { return dir_.Path() / "data"; }
    fs::path JournalFile() const { return dir_.Path() / "journal"; }

    std::vector<std::string> Autoplay(const std::string& variant, long long hands, int seed,
                                      std::optional<long long> coins = std::nullopt) const {
        std::vector<std::string> args = {VPOKER_BIN,   "autoplay",
                                         "--variant",  variant,
                                         "--hands",    std::to_string(hands),
                                         "--seed",     std::to_string(seed),
                                         "--data-dir", Data().string(),
                                         "--trainer",  "on",
                                         "--double",   "2",
                                         "--hold",     "random",
                                         "--json"};
        if (coins) {
            args.push_back("--coins");
            args.push_back(std::to_string(*coins));
        }
        return args;
    }

    std::vector<std::string> Env() const {
        return {"VPOKER_STORE_JOURNAL=" + JournalFile().string(), "SDL_AUDIODRIVER=dummy"};
    }

    // Waits until the journal grows past `from` (the run has begun writing), at most `limit`.
    bool WaitForWrites(std::size_t from, std::chrono::milliseconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (FileSize(JournalFile()) > from) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Waits until the run has taken a stake of its own (past `from` in the journal), so that the
    // kills land in play however slow the start-up, at most `limit`; returns the journal's
    // length then, or std::string::npos. A stake is the bankroll written together with the
    // record of a round: a round the run found on the table is played out, or taken back from
    // where it waited, without a stake, so a slow build is not killed again and again while it
    // is still putting that round back.
    std::size_t WaitForStake(std::size_t from, std::chrono::milliseconds limit) const {
        const std::string record = std::string("\nbegin\t") + GameRound::kRoundInPlayKey + "\t{";
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            const std::string text = test::ReadFile(JournalFile());
            for (std::size_t at = text.find(record, from); at != std::string::npos;
                 at = text.find(record, at + 1)) {
                // The line before, in the same write, is the bankroll's.
                const std::size_t line = text.rfind('\n', at - 1);
                const std::size_t begins = line == std::string::npos ? 0 : line + 1;
                if (begins >= from && text.compare(begins, 12, "begin\tcoins\t") == 0)
                    return text.size();
            }
            std::this_thread::sleep_for(5ms);
        }
        return std::string::npos;
    }

    // Waits until the run has committed `writes` more writes past `from` and `time` has gone
    // by, whichever comes later, at most `limit`: a kill then comes after some play on a slow
    // build (and a run that stops making progress is found) as on a fast one.
    bool WaitForProgress(std::size_t from, int writes, std::chrono::milliseconds time,
                         std::chrono::milliseconds limit) const {
        const auto began = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < began + limit) {
            const std::string text = test::ReadFile(JournalFile());
            int committed = 0;
            for (std::size_t at = text.find("\ndone\n", from > 0 ? from - 1 : 0);
                 at != std::string::npos && committed < writes; at = text.find("\ndone\n", at + 1))
                ++committed;
            if (committed >= writes && std::chrono::steady_clock::now() >= began + time)
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // The store's worth after a kill: the bankroll, the stakes of the rounds on a table, and
    // where the kill cut the round in play ("" when none).
    struct TableState {
        std::int64_t coins = 0;
        std::int64_t stakes = 0;
        std::string cutAt;
        // The records on the tables, for the messages.
        std::string records;
    };

    // Opens the store as the next run would and checks it against the journal.
    TableState CheckStore(int kill) {
        test::LogCapture log;
        PreferenceStore store;
        store.Open(Data() / "prefs.sqlite");
        for (const auto& line : log.Lines())
            ADD_FAILURE() << "kill " << kill << ": the store did not open cleanly: " << line.text;
        EXPECT_FALSE(store.InMemory()) << "kill " << kill;
        for (const auto& entry : fs::directory_iterator(Data()))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "kill " << kill << ": " << entry.path();

        // The bankroll and the record of the round in play, as one pair.
        const Journal journal = ReadJournal(JournalFile());
        const auto pair = [](const std::map<std::string, std::string>& m) {
            const auto get = [&m](const std::string& key) {
                const auto it = m.find(key);
                return it == m.end() ? std::string() : it->second;
            };
            std::string out = get("coins");
            for (const std::string& key : RoundKeys()) out += " | " + get(key);
            return out;
        };
        std::string stored = store.GetString("coins");
        for (const std::string& key : RoundKeys()) stored += " | " + store.GetString(key);
        const bool asCommitted = stored == pair(journal.committed);
        const bool asPending = journal.pending && stored == pair(journal.withPending);
        EXPECT_TRUE(asCommitted || asPending)
            << "kill " << kill << ": the store holds " << stored
            << "; the last write committed left " << pair(journal.committed)
            << ", the one under way " << pair(journal.withPending);
        if (asPending && !asCommitted) ++pendingCommitted_;
        // The next run's writes follow in the journal: the write the kill cut off is settled
        // there as the store has it (committed, or not begun at all).
        if (journal.pending) {
            std::ofstream out(JournalFile(), std::ios::app);
            out << (asPending ? "done\n" : "dropped\n");
        }
        return ReadTables(store, "kill " + std::to_string(kill));
    }

    // The bankroll and the rounds on the tables, as the store holds them.
    static TableState ReadTables(PreferenceStore& store, const std::string& when) {
        const auto coins = ParseBankroll(store.GetString("coins"));
        EXPECT_TRUE(coins.has_value()) << when;
        TableState state{coins.value_or(0), 0, {}, {}};
        for (const std::string& key : RoundKeys()) {
            const std::string record = store.GetString(key);
            if (record.empty()) continue;
            state.records += key + " = " + record + "\n";
            const auto r = nlohmann::json::parse(record, nullptr, false);
            EXPECT_TRUE(r.is_object() && r["stake"].is_number_integer()) << when << ": " << record;
            if (!r.is_object() || !r["stake"].is_number_integer()) continue;
            state.stakes += r["stake"].get<std::int64_t>();
            if (key != GameRound::kRoundInPlayKey) continue;
            // Where in its round the kill came.
            state.cutAt = r.value("kind", std::string("stake"));
            if (state.cutAt == "deal" && r.value("drawn", false)) state.cutAt = "drawn";
            if (state.cutAt == "deal" && r.contains("holds") &&
                r["holds"] != nlohmann::json({0, 0, 0, 0, 0}))
                state.cutAt = "held";
        }
        return state;
    }

    test::TempDir dir_;
    int pendingCommitted_ = 0;
};

TEST_F(CrashSafety, FiftyKillsAtRandomMomentsLoseNoWriteAndTearNone) {
    std::mt19937 moments(20261223);
    int killedMidRound = 0;
    int killsSurvived = 0;
    std::map<std::string, int> cuts;
    for (int kill = 0; kill < 50; ++kill) {
        const std::size_t before = FileSize(JournalFile());
        // The first run brings a bankroll that lasts; the others go on from the store.
        Child run(Autoplay(kVariants[kill % 3], 1000000, kill,
                           kill == 0 ? std::optional<long long>(1000000000) : std::nullopt),
                  dir_.Path() / "out", dir_.Path() / "err", Env());
        ASSERT_GT(run.Pid(), 0);
        const std::size_t staked = WaitForStake(before, 60s);
        ASSERT_NE(staked, std::string::npos) << "kill " << kill << ": the run never staked:\n"
                                             << test::ReadFile(dir_.Path() / "err");
        // The moment: some further writes of the run and some time, both at random.
        const int writes = static_cast<int>(moments() % 60);
        const auto time = std::chrono::milliseconds(moments() % 700);
        ASSERT_TRUE(WaitForProgress(staked, writes, time, 120s))
            << "kill " << kill << ": the run stopped before " << writes << " more writes:\n"
            << test::ReadFile(dir_.Path() / "err");
        ASSERT_FALSE(run.Exited())
            << "kill " << kill << ": the run ended by itself:\n"
            << test::ReadFile(dir_.Path() / "out") << test::ReadFile(dir_.Path() / "err");
        run.Kill();
        const int status = run.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;
        const TableState state = CheckStore(kill);
        if (!state.cutAt.empty()) {
            ++killedMidRound;
            ++cuts[state.cutAt];
        }
        if (!HasFailure()) ++killsSurvived;
        if (HasFatalFailure()) return;
    }

    // A last run to its end in each variant. Each starts from what the store held: its
    // variant's round on the table is played out first (its stake in "resumedStake") or, with
    // no cards dealt, refunded into "start"; the other variants' rounds wait. So the bankroll
    // and the stakes on the tables add up the same before and after each start, and no round is
    // left at the end.
    TableState state = CheckStore(50);
    for (const char* variant : kVariants) {
        SCOPED_TRACE(variant);
        Child last(Autoplay(variant, 10, 99), dir_.Path() / "out", dir_.Path() / "err", Env());
        const int status = last.Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << test::ReadFile(dir_.Path() / "out") << test::ReadFile(dir_.Path() / "err");
        const auto summary = nlohmann::json::parse(test::ReadFile(dir_.Path() / "out"));
        EXPECT_TRUE(summary["balanced"].get<bool>());
        const TableState after = CheckStore(51);
        EXPECT_EQ(summary["end"].get<std::int64_t>(), after.coins);
        EXPECT_EQ(state.coins + state.stakes, summary["start"].get<std::int64_t>() +
                                                  summary["resumedStake"].get<std::int64_t>() +
                                                  after.stakes)
            << "before the run: " << state.coins << " coins and\n"
            << state.records << "the run: " << summary.dump() << "\n"
            << test::ReadFile(dir_.Path() / "err") << "after it: " << after.coins << " coins and\n"
            << after.records;
        state = after;
    }
    EXPECT_EQ(state.stakes, 0);

    int stakes = 0;
    int settled = 0;
    EXPECT_EQ(CheckBankrollChanges(JournalFile(), stakes, settled), "");
    EXPECT_GT(stakes, 100);
    EXPECT_GT(settled, 10);

    std::string where;
    for (const auto& [cut, n] : cuts) where += " " + std::to_string(n) + " " + cut + ",";
    std::printf(
        "kills survived: %d of 50; %d during a round in play (cut at:%s); %d writes under way "
        "were found committed; %d stakes and %d payouts or refunds checked\n",
        killsSurvived, killedMidRound, where.c_str(), pendingCommitted_, stakes, settled);
    RecordProperty("killsSurvived", killsSurvived);
    RecordProperty("killedMidRound", killedMidRound);
    // Kills land at all sorts of moments, among them inside rounds (a fifth to a third of them
    // as a rule; fewer than three would be a one-in-a-thousand run).
    EXPECT_GE(killedMidRound, 3);
}

// One start on a store that an interrupted run left with a round on a table, for each way a
// round can be left there: the run plays it out first (its stake in "resumedStake"), gives
// the stake back when the cards were not dealt yet, or leaves another variant's round waiting.
// A hand left after its DRAW draws and is paid by itself while the gift popup of the start-up
// is being closed; it is the resumed round all the same.
TEST_F(CrashSafety, ARoundLeftOnATableAddsUpAtTheNextStart) {
    const std::string inPlay = GameRound::kRoundInPlayKey;
    const auto waiting = [](const char* variant) {
        return GameRound::kWaitingRoundKeyPrefix + std::string(variant);
    };
    struct Case {
        const char* name;
        const char* variant;  // of the run that starts
        std::string key;
        std::string record;
        std::int64_t resumedStake;
        std::int64_t stakesLeft;
    };
    const Case cases[] = {
        {"a paying hand drawn with all five held", "JACKS OR BETTER", inPlay,
         DealRecord("PTJacksOrBetter", "Ah Ad Ac Ks Kd", {1, 1, 1, 1, 1}, true), 5, 0},
        {"a paying hand drawn, waiting for its table", "JACKS OR BETTER",
         waiting("PTJacksOrBetter"),
         DealRecord("PTJacksOrBetter", "Ah Ad Ks Th 5c", {1, 1, 0, 0, 0}, true), 5, 0},
        {"a losing hand drawn", "DEUCES WILD", inPlay,
         DealRecord("PTDeucesWild", "3h 5d 9c Js Kh", {1, 1, 1, 1, 0}, true), 5, 0},
        {"a hand with holds made", "JOKER POKER", inPlay,
         DealRecord("PTJokerPoker", "X Kd 7c 7s 2h", {1, 0, 1, 1, 0}, false), 5, 0},
        {"a hand just dealt, waiting for its table", "JOKER POKER", waiting("PTJokerPoker"),
         DealRecord("PTJokerPoker", "Ts 9s 4c Qd 3h", {0, 0, 0, 0, 0}, false), 5, 0},
        {"a double-up before the pick", "DEUCES WILD", inPlay,
         DoubleUpRecord("PTDeucesWild", "8c As 2d Jh 5s"), 10, 0},
        {"another variant's hand", "DEUCES WILD", inPlay,
         DealRecord("PTJacksOrBetter", "Ah Ad Ks Th 5c", {1, 1, 0, 0, 0}, true), 0, 5},
        {"a stake without its cards", "JACKS OR BETTER", inPlay, R"({"stake":5})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::create_directories(Data());
        TableState before;
        {
            PreferenceStore store;
            store.Open(Data() / "prefs.sqlite");
            const std::pair<std::string_view, std::string_view> entries[] = {{"coins", "1000"},
                                                                             {c.key, c.record}};
            store.SetStrings(entries);
            before = ReadTables(store, "before");
        }
        Child run(Autoplay(c.variant, 3, 7), dir_.Path() / "out", dir_.Path() / "err",
                  {"SDL_AUDIODRIVER=dummy"});
        const int status = run.Wait();
        const std::string out = test::ReadFile(dir_.Path() / "out");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << out << test::ReadFile(dir_.Path() / "err");
        const auto summary = nlohmann::json::parse(out, nullptr, false);
        ASSERT_TRUE(summary.is_object()) << out;
        EXPECT_TRUE(summary["balanced"].get<bool>()) << out;
        EXPECT_EQ(summary["resumedStake"].get<std::int64_t>(), c.resumedStake) << out;
        PreferenceStore store;
        store.Open(Data() / "prefs.sqlite");
        const TableState after = ReadTables(store, "after");
        EXPECT_EQ(after.stakes, c.stakesLeft) << after.records;
        EXPECT_EQ(summary["end"].get<std::int64_t>(), after.coins);
        EXPECT_EQ(before.coins + before.stakes, summary["start"].get<std::int64_t>() +
                                                    summary["resumedStake"].get<std::int64_t>() +
                                                    after.stakes)
            << out;
    }
}

TEST_F(CrashSafety, ASecondGameOnTheSameDataDirectoryIsRefusedAndLosesNothing) {
    Child first(Autoplay("DEUCES WILD", 1000000, 1, 1000000), dir_.Path() / "out1",
                dir_.Path() / "err1", Env());
    ASSERT_TRUE(WaitForWrites(0, 30s)) << test::ReadFile(dir_.Path() / "err1");

    for (const char* command : {"autoplay", "script"}) {
        std::vector<std::string> args =
            std::string(command) == "autoplay"
                ? Autoplay("JACKS OR BETTER", 10, 2)
                : std::vector<std::string>{VPOKER_BIN, "script", (dir_.Path() / "s.json").string(),
                                           "--data-dir", Data().string()};
        test::WriteFile(dir_.Path() / "s.json", R"([{"screen": "game"}])");
        Child second(args, dir_.Path() / "out2", dir_.Path() / "err2", Env());
        const int status = second.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << command;
        const std::string err = test::ReadFile(dir_.Path() / "err2");
        EXPECT_NE(
            err.find("is in use by another vpoker (process " + std::to_string(first.Pid()) + ")"),
            std::string::npos)
            << command << ": " << err;
        EXPECT_EQ(test::ReadFile(dir_.Path() / "out2"), "") << command;
    }
    EXPECT_FALSE(first.Exited());
    first.Kill();
    first.Wait();
    CheckStore(0);

    // Once the first has gone, the directory is free again.
    Child again(Autoplay("JACKS OR BETTER", 5, 3), dir_.Path() / "out2", dir_.Path() / "err2",
                Env());
    const int status = again.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << test::ReadFile(dir_.Path() / "err2");
}

}  // namespace
}  // namespace vp
