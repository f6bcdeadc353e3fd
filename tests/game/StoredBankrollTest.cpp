// The bankroll whatever SQLite type it was stored as: the game's own text, an INTEGER (the
// tool's --int, a hand edit), a REAL, a blob of junk. Each row puts the value straight into the
// store file, as a tool or an editor would, and says what the game must start with and what
// must be kept aside.
#include "game/StoredBankroll.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "Halyard/PrefKeys.h"
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "game/GameRound.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

struct TypedCase {
    const char* name;
    // The new value of the "coins" row, as SQL (it replaces a text the game wrote).
    const char* sql;
    std::int64_t coins;
    // What is kept beside the key ("" when nothing is), and a part of the log line.
    std::string keptAside;
    const char* logPart;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredBankroll : public ::testing::TestWithParam<TypedCase> {
  protected:
    void SetUp() override {
        // 2026-12-23 06:38:14 UTC; the key carries the local time.
        Clock::SetFixed(Clock::TimePoint{std::chrono::seconds{1798007894}});
        const std::time_t t = 1798007894;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        asideKey_ = std::string("coins.unreadable-") + stamp;
    }
    void TearDown() override { Preferences::OpenInMemory(); }

    // The store file with "coins" set by the SQL given (a text "1" first, so the row is there).
    void StoreCoins(const char* valueSql) {
        Preferences::Close();
        {
            PreferenceStore s;
            s.Open(file_);
            s.SetString("coins", "1");
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        const std::string sql =
            std::string("UPDATE prefs SET ") + valueSql + " WHERE key = CAST('coins' AS BLOB)";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error != nullptr ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        Preferences::Open(file_.string());
    }

    test::TempDir dir_;
    fs::path file_ = dir_ / "prefs.sqlite";
    std::string asideKey_;
};

TEST_P(StoredBankroll, IsReadWhateverItsTypeAndAnUnreadableOneIsKeptAside) {
    const TypedCase& c = GetParam();
    StoreCoins(c.sql);
    test::LogCapture log;
    EXPECT_EQ(ReadStoredBankroll(), c.coins);
    // From now on the store holds it as the game writes it.
    EXPECT_EQ(PrefKeys::coins.Get(), std::to_string(c.coins));
    if (c.keptAside.empty()) {
        EXPECT_FALSE(Preferences::HasKey(StringPref::Raw(asideKey_)));
    } else {
        EXPECT_EQ(StringPref::Raw(asideKey_).Get(), c.keptAside);
    }
    if (*c.logPart == '\0') {
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    } else {
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.logPart), std::string::npos) << log.Lines()[0].text;
    }
    // And the next start reads the same, quietly.
    log.Clear();
    EXPECT_EQ(ReadStoredBankroll(), c.coins);
    EXPECT_TRUE(log.Lines().empty());
}

const TypedCase kTyped[] = {
    {"Text", "text_value = CAST('5000' AS BLOB)", 5000, "", ""},
    {"TextTypeNotBlob", "text_value = '5000'", 5000, "", ""},
    {"IntegerAsPrefsSetIntWritesIt", "int_value = 5000, text_value = NULL", 5000, "",
     "stored as a number, not as text"},
    {"IntegerPast32Bits", "int_value = 9000000000000, text_value = NULL", 9000000000000, "",
     "read as 9000000000000 coins"},
    {"IntegerInTheTextColumn", "text_value = 5000", 5000, "", "stored as a number"},
    {"WholeReal", "text_value = 5000.0", 5000, "", "read as 5000 coins"},
    {"NegativeWholeReal", "text_value = -15.0", -15, "", "read as -15 coins"},
    {"FractionalReal", "text_value = 12.5", 2000, "12.5",
     "The stored bankroll \"12.5\" is not a number; it is kept under \"coins.unreadable-"},
    {"RealInTheIntegerColumn", "int_value = 0.25, text_value = NULL", 2000, "0.25",
     "is not a number"},
    {"RealPastTheRange", "text_value = 1e19", 2000, "1e+19", "is not a number"},
    {"Letters", "text_value = CAST('abc' AS BLOB)", 2000, "abc",
     "The stored bankroll \"abc\" is not a number"},
    {"JunkBytes", "text_value = X'00FF0A1B'", 2000, std::string("\0\xff\n\x1b", 4),
     "The stored bankroll \"\\x00\\xff\\n\\x1b\" is not a number"},
    {"EmptyIsANewPlayer", "text_value = X''", 2000, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Types, StoredBankroll, ::testing::ValuesIn(kTyped),
                         [](const ::testing::TestParamInfo<TypedCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(StoredBankroll, TwoUnreadableValuesInOneSecondAreBothKept) {
    StoreCoins("text_value = CAST('first' AS BLOB)");
    EXPECT_EQ(ReadStoredBankroll(), 2000);
    PrefKeys::coins.Set("second");
    EXPECT_EQ(ReadStoredBankroll(), 2000);
    EXPECT_EQ(StringPref::Raw(asideKey_).Get(), "first");
    const std::string second = asideKey_ + "-2";
    EXPECT_EQ(StringPref::Raw(second).Get(), "second");
}

TEST_F(StoredBankroll, TheGameScreenStartsWithAnIntegerBankroll) {
    StoreCoins("int_value = 5000, text_value = NULL");
    GameRound::LoadBankroll();
    EXPECT_EQ(GameRound::coins, 5000);
}

}  // namespace
}  // namespace vp
