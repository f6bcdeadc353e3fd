// The hand history in the store: rows written with the preferences they belong to, the oldest
// pruned at the limit, the exact values of each hand and the figures over them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "analysis/ReturnAnalysis.h"
#include "cards/CardText.h"
#include "engine/PreferenceStore.h"
#include "history/HandHistory.h"
#include "history/HandStatistics.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

// Checks the hand history from the store's batches up to the statistics drawn from it. The fixture
// opens a fresh store file for each test; Played builds a hand by hand, Store writes it in one
// batch with the bankroll, and the tests read it back as HandRecords through All and Recent. The
// statistics tests need no store: they make HandRecords directly and compare the totals with sums
// worked out in the test.
class HandHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's directories; what an earlier run left under the same name is removed before
        // the store opens.
        dir_ = fs::temp_directory_path() /
               ("vpoker-history-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_.Open(dir_ / "prefs.sqlite");
    }
    void TearDown() override {
        store_.Close();
        fs::remove_all(dir_);
    }

    // A hand of jacks or better at bet 5 and 1 coin, its bankroll after it as given.
    PlayedHand Played(std::string_view dealt, int heldMask, std::int64_t paid,
                      std::int64_t bankroll) {
        PlayedHand h;
        h.variant = "PTJacksOrBetter";
        h.mode = "JACKS OR BETTER";
        h.bet = 5;
        h.coinsPerBet = 1;
        h.dealt = test::Hand(*jacks_, dealt);
        // Bit 0 is the first card dealt, so 0b00111 holds the first three and reads back as the
        // text "11100", in dealing order.
        h.heldMask = heldMask;
        // No draw is played: the final cards repeat the dealt ones and paid is whatever the test
        // asks for, so the two need not agree.
        h.final = h.dealt;
        h.paid = paid;
        h.bankroll = bankroll;
        return h;
    }

    void Store(HandHistory& history, const PlayedHand& hand) {
        PreferenceStore::Batch batch;
        history.AddHand(hand, *jacks_, batch);
        // The bankroll goes into the batch that carries the hand's row, so a single Write stores
        // both, as the tests on limits and double-ups also rely on for their rows.
        batch.SetString("coins", std::to_string(hand.bankroll));
        ASSERT_TRUE(store_.Write(batch));
    }

    fs::path dir_;
    PreferenceStore store_;
    std::unique_ptr<Paytable> jacks_ = test::Variant("JACKS OR BETTER");
};

TEST_F(HandHistoryTest, BatchCommitsPreferencesAndRowsTogetherAndARefusedRowCostsNoPreference) {
    ASSERT_TRUE(
        store_.AddRecordTable({"notes", 1, "CREATE TABLE IF NOT EXISTS notes (n INTEGER)"}));
    PreferenceStore::Batch batch;
    batch.SetString("coins", "1995");
    batch.SetInt("plays", 3);
    batch.Execute("INSERT INTO notes (n) VALUES (?1)", {std::int64_t{7}});
    ASSERT_TRUE(store_.Write(batch));
    std::vector<std::int64_t> notes;
    const auto readNotes = [&] {
        notes.clear();
        return store_.Query("SELECT n FROM notes", {}, [&](const PreferenceStore::RecordRow& r) {
            // get_if gives null when the column holds something other than an integer, and -1 then
            // marks it, which is how the quoted text further down is recognised.
            const auto* n = std::get_if<std::int64_t>(&r.at(0));
            notes.push_back(n != nullptr ? *n : -1);
        });
    };
    ASSERT_TRUE(readNotes());
    EXPECT_EQ(notes, std::vector<std::int64_t>{7});
    EXPECT_EQ(store_.GetString("coins"), "1995");
    EXPECT_EQ(store_.GetInt("plays"), 3);

    // A statement the file refuses (no such table): the bankroll is still written, alone.
    PreferenceStore::Batch refused;
    refused.SetString("coins", "1990");
    // This row is valid by itself. It must still vanish, because the statement after it fails and
    // the rows of a batch are kept or dropped as one.
    refused.Execute("INSERT INTO notes (n) VALUES (?1)", {std::int64_t{8}});
    refused.Execute("INSERT INTO missing (n) VALUES (?1)", {std::int64_t{9}});
    EXPECT_TRUE(store_.Write(refused));
    EXPECT_EQ(store_.GetString("coins"), "1990");
    ASSERT_TRUE(readNotes());
    EXPECT_EQ(notes, std::vector<std::int64_t>{7}) << "the half of the batch's rows is not kept";

    // Values are bound, never read as SQL.
    PreferenceStore::Batch quoted;
    quoted.Execute("INSERT INTO notes (n) VALUES (?1)", {std::string("1); DROP TABLE notes; --")});
    EXPECT_TRUE(store_.Write(quoted));
    EXPECT_TRUE(readNotes());
    // The column is declared INTEGER, but SQLite keeps text that does not look like a number as
    // text, so the row reads as -1. That the table can still be read shows the DROP was not run.
    EXPECT_EQ(notes, (std::vector<std::int64_t>{7, -1})) << "stored as the text it is";

    // The table comes back in a store reopened on the file, with its version.
    store_.Close();
    store_.Open(dir_ / "prefs.sqlite");
    std::int64_t version = 0;
    store_.Query(
        "SELECT version FROM record_tables WHERE name = ?1", {std::string("notes")},
        [&](const PreferenceStore::RecordRow& r) { version = std::get<std::int64_t>(r[0]); });
    EXPECT_EQ(version, 1);
}

TEST_F(HandHistoryTest, HandsAreValuedExactlyAndReadBack) {
    HandHistory history(store_);
    // Q Q K of hearts-clubs: the pair of queens is best; keeping the king too is a mistake.
    Store(history, Played("Qh Qc Kh 7s 2d", 0b00111, 5, 2000));
    // The same deal with the best hold, so that its heldEV can be checked against the bestEV
    // worked out for the first hand.
    Store(history, Played("Qh Qc Kh 7s 2d", 0b00011, 0, 1995));
    // A royal flush dealt: standing pat is best, and a tie with itself is right.
    Store(history, Played("Ts Js Qs Ks As", 0b11111, 4000, 5995));

    const std::vector<HandRecord> all = HandHistory::All(store_);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].dealt, "Qh Qc Kh 7s 2d");
    EXPECT_EQ(all[0].held, "11100");
    EXPECT_EQ(all[0].best, "11000");
    EXPECT_TRUE(all[0].mistake);
    EXPECT_GT(all[0].Cost(), 0.1);
    // Both values are for holding the two queens from the same deal: the first hand finds it as
    // the best choice, the second actually held it.
    EXPECT_NEAR(all[0].bestEV, all[1].heldEV, 1e-12);
    EXPECT_FALSE(all[1].mistake);
    EXPECT_EQ(all[1].Cost(), 0.0);
    EXPECT_EQ(all[2].best, "11111");
    // With all five cards held nothing is left to chance, so the expected value is the royal's pay
    // at bet 5, in credits.
    EXPECT_DOUBLE_EQ(all[2].bestEV, 4000.0);
    EXPECT_EQ(all[0].staked, 5);
    EXPECT_EQ(all[0].session, history.Session());

    const std::vector<HandRecord> mistakes = HandHistory::Recent(store_, 10, true);
    ASSERT_EQ(mistakes.size(), 1u);
    EXPECT_EQ(mistakes[0].id, all[0].id);
    // Recent starts from the newest hand while All starts from the oldest, so the first of the one
    // is the last of the other.
    EXPECT_EQ(HandHistory::Recent(store_, 2).front().id, all[2].id) << "newest first";

    // The next visit to the table is a new session.
    HandHistory next(store_);
    // The number moves on when the HandHistory is constructed; no hand has been added through it
    // yet.
    EXPECT_EQ(next.Session(), history.Session() + 1);
}

TEST_F(HandHistoryTest, OldestHandsGoAtTheLimitInTheSameWrite) {
    HandHistory history(store_, 3);
    // The bankrolls run from 2000 to 2004 and serve as labels: with a limit of 3, the hands marked
    // 2002, 2003 and 2004 must remain.
    for (int i = 0; i < 5; ++i) Store(history, Played("Qh Qc Kh 7s 2d", 0b00011, 5, 2000 + i));
    const std::vector<HandRecord> kept = HandHistory::All(store_);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().bankroll, 2002);
    EXPECT_EQ(kept.back().bankroll, 2004);
}

TEST_F(HandHistoryTest, DoubleUpsGoWithTheLastHand) {
    HandHistory history(store_);
    Store(history, Played("Qh Qc Kh 7s 2d", 0b00011, 0, 1995));
    Store(history, Played("Qh Qc Kh 7s 2d", 0b00011, 5, 2000));
    // Each pair is the amount the double-up left and the bankroll after it. The type is spelled
    // out only on the first, which is enough for the list's type to be deduced.
    for (const auto& [result, bankroll] : {std::pair{10, 2005}, {10, 2005}, {0, 1995}}) {
        PreferenceStore::Batch batch;
        history.AddDoubleUp(result, bankroll, batch);
        ASSERT_TRUE(store_.Write(batch));
    }
    const std::vector<HandRecord> all = HandHistory::All(store_);
    EXPECT_EQ(all[0].doubleUps, 0);
    EXPECT_EQ(all[1].doubleUps, 3);
    // The result is that of the last double-up, not a sum: 10, 10, then 0 leaves 0. The net sets
    // it against the 5 the hand paid, 0 - 5 = -5, and the hand's bankroll follows to 1995.
    EXPECT_EQ(all[1].doubleUpResult, 0);
    EXPECT_EQ(all[1].DoubleUpNet(), -5);
    EXPECT_EQ(all[1].bankroll, 1995);
}

TEST(HandStatisticsTest, FiguresAreTheSumsOverTheHands) {
    auto hand = [](int bet, std::int64_t coinValue, std::int64_t paid, bool mistake, double held,
                   double best, std::int64_t bankroll) {
        HandRecord h;
        h.variant = "PTJacksOrBetter";
        h.bet = bet;
        h.coinsPerBet = coinValue;
        h.staked = bet * coinValue;
        h.paid = paid;
        h.combinationName = paid > 0 ? "JACKS OR BETTER" : "";
        h.valued = true;
        h.mistake = mistake;
        h.heldEV = held;
        h.bestEV = best;
        h.bankroll = bankroll;
        return h;
    };
    // Staked coins are 5 + 5 + 1 * 10 = 20 and paid coins 5 + 0 + 10 = 15. The last hand uses a
    // coin value of 10 so that a cost in credits and a cost in coins come out different.
    std::vector<HandRecord> hands = {hand(5, 1, 5, false, 7.0, 7.0, 2000),
                                     hand(5, 1, 0, true, 2.5, 3.0, 1995),
                                     hand(1, 10, 10, true, 1.0, 1.25, 1995)};
    hands[2].doubleUps = 1;
    // The hand paid 10 and the double-up left 20, so the net is 10. It stays out of the paid
    // total, which is still 15.
    hands[2].doubleUpResult = 20;
    OptimalReturns returns;
    const HandStatistics s = HandStatistics::Of(hands, returns);
    EXPECT_EQ(s.hands, 3);
    EXPECT_EQ(s.staked, 20);
    EXPECT_EQ(s.paid, 15);
    EXPECT_EQ(s.wins, 2);
    EXPECT_DOUBLE_EQ(s.hitFrequency, 2.0 / 3.0);
    EXPECT_EQ(s.mistakes, 2);
    EXPECT_DOUBLE_EQ(s.costCredits, 0.75);
    EXPECT_DOUBLE_EQ(s.costCoins, 0.5 + 0.25 * 10);
    // The cost is 0.5 credits at 1 coin plus 0.25 credits at 10 coins, 3 coins in all; over the 20
    // staked that is 0.15, far past the 0.02 where grade F begins.
    EXPECT_DOUBLE_EQ(s.costShare, 3.0 / 20);
    ASSERT_TRUE(s.optimalKnown);
    // Bet 5 and bet 1 of jacks or better, weighed by the coins bet on each.
    const double optimal =
        (*returns.Of("PTJacksOrBetter", 5) * 10 + *returns.Of("PTJacksOrBetter", 1) * 10) / 20;
    EXPECT_NEAR(s.optimalReturn, optimal, 1e-12);
    EXPECT_DOUBLE_EQ(*returns.Of("PTJacksOrBetter", 5),
                     AnalyzeReturn(*test::Variant("JACKS OR BETTER"), 5, 0).returnValue);
    // A variant that is not known gives an empty optional, not a return of zero.
    EXPECT_FALSE(returns.Of("PTNoSuchGame", 5));
    EXPECT_DOUBLE_EQ(s.playingReturn, s.optimalReturn - s.costShare);
    EXPECT_EQ(s.grade, "F");
    EXPECT_EQ(s.doubleUps, 1);
    EXPECT_EQ(s.doubleUpNet, 10);
    ASSERT_EQ(s.rows.size(), 1u);
    // Hands are counted by the name of the winning combination; the losing hand has an empty name
    // and gets no row.
    EXPECT_EQ(s.rows[0], (std::pair<std::string, std::int64_t>{"JACKS OR BETTER", 2}));
    // The chart: before the first hand, then after each.
    EXPECT_EQ(s.bankroll, (std::vector<std::int64_t>{2000, 2000, 1995, 1995}));
}

TEST(HandStatisticsTest, GradeScale) {
    struct Case {
        std::int64_t valued, mistakes;
        double share;
        const char* grade;
    };
    // The limits belong to the worse grade: 0.0009 is an A but 0.001 already a B, and 0.02 is an
    // F. A+ is given here for no mistakes at all, and "-" when no hand was valued.
    for (const Case& c : {Case{0, 0, 0, "-"}, Case{10, 0, 0, "A+"}, Case{10, 1, 0.0009, "A"},
                          Case{10, 1, 0.001, "B"}, Case{10, 1, 0.0099, "C"},
                          Case{10, 1, 0.0199, "D"}, Case{10, 1, 0.02, "F"}})
        EXPECT_EQ(HandStatistics::Grade(c.valued, c.mistakes, c.share), c.grade) << c.share;
}

}  // namespace
}  // namespace vp
