// The library on the command line and through scripts: `vpoker library`, `--paytable` for
// autoplay, and the headless flow of the library and the editor as a player goes through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

// JACKS OR BETTER with other pays for a pair of jacks and a full house.
std::string OwnTable(const std::string& name, int jacks, int fullHouse) {
    const auto r = RunCommand(Vpoker() + " variants --json 2>/dev/null");
    nlohmann::json table;
    for (const auto& v : nlohmann::json::parse(r.out))
        if (v["class"] == "PTJacksOrBetter") table = v;
    for (auto& row : table["rows"]) {
        const int pay = row["combination"] == "CCJacksOrBetter" ? jacks
                        : row["combination"] == "CCFullHouse"   ? fullHouse
                                                                : 0;
        if (pay > 0) row["pays"] = {pay, 2 * pay, 3 * pay, 4 * pay, 5 * pay};
    }
    table["name"] = name;
    return table.dump();
}

// Works out all 39 returns: in the slow group, which the sanitizer build leaves out.
TEST(LibraryCommandSlow, ListsEveryGameWithItsReturnAndABadFileWithItsError) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "paytables");
    test::WriteFile(dir.Path() / "paytables" / "nine-six.json", OwnTable("NINE SIX", 1, 9));
    test::WriteFile(dir.Path() / "paytables" / "broken.json", "{\"name\": 7}");
    const std::string cmd =
        Vpoker() + " library --json --data-dir '" + dir.Path().string() + "' 2>/dev/null";
    const auto r = RunCommand(cmd);
    ASSERT_EQ(r.status, 0);
    const auto list = nlohmann::json::parse(r.out);
    ASSERT_EQ(list.size(), 41u);
    std::map<std::string, nlohmann::json> byName;
    for (const auto& e : list) byName[e["name"].get<std::string>()] = e;
    for (const auto& e : list) {
        if (e.contains("error")) continue;
        EXPECT_GT(e["return"].get<double>(), 0.5) << e.dump();
        EXPECT_LT(e["return"].get<double>(), 1.1) << e.dump();
    }
    EXPECT_NEAR(byName["JACKS OR BETTER"]["return"].get<double>(), 0.98393, 1e-5);
    EXPECT_EQ(byName["JACKS OR BETTER"]["class"], "PTJacksOrBetter");
    EXPECT_EQ(byName["JACKS OR BETTER"]["custom"], false);
    const auto& mine = byName["NINE SIX"];
    EXPECT_EQ(mine["custom"], true);
    EXPECT_EQ(mine["file"], "nine-six.json");
    EXPECT_EQ(mine["deck"], "StandardDeck");
    EXPECT_NEAR(mine["return"].get<double>(), 0.99544, 1e-5);
    const auto& broken = byName["broken.json"];
    EXPECT_EQ(broken["custom"], true);
    EXPECT_NE(broken["error"].get<std::string>().find("\"name\""), std::string::npos);
    EXPECT_TRUE(broken["return"].is_null());
    // The returns were kept: a second listing reads them back and says the same.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "returns.json"));
    EXPECT_EQ(nlohmann::json::parse(RunCommand(cmd).out), list);
}

TEST(LibraryCommand, AutoplayPlaysAFileAndPaysItsOwnRows) {
    test::TempDir dir;
    const auto file = dir.Path() / "generous.json";
    test::WriteFile(file, OwnTable("GENEROUS", 7, 9));
    const auto r = RunCommand(Vpoker() + " autoplay --json --paytable '" + file.string() +
                              "' --hands 2000 --bet 5 --hold exact --seed 5 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["variant"], "GENEROUS");
    EXPECT_TRUE(j["balanced"].get<bool>());
    // Every coin paid follows from the file's rows at five credits, five coins a credit.
    const std::map<std::string, int> pays = {{"CCRoyalFlush", 4000},  {"CCStraightFlush", 250},
                                             {"CC4OfAKind", 125},     {"CCFullHouse", 45},
                                             {"CCFlush", 30},         {"CCStraight", 20},
                                             {"CC3OfAKind", 15},      {"CCTwoPair", 10},
                                             {"CCJacksOrBetter", 35}, {"CCNone", 0}};
    long long expected = 0;
    for (const auto& [name, count] : j["combinations"].items()) {
        ASSERT_TRUE(pays.count(name)) << name;
        expected += count.get<long long>() * pays.at(name) * 5;
    }
    EXPECT_GT(j["combinations"]["CCJacksOrBetter"].get<long long>(), 0);
    EXPECT_EQ(j["paid"].get<long long>(), expected);

    EXPECT_EQ(RunCommand(Vpoker() + " autoplay --variant 'JACKS OR BETTER' --paytable '" +
                         file.string() + "' --hands 1 2>/dev/null")
                  .status,
              2);
    test::WriteFile(file, "{\"name\": \"X\", \"deck\": \"StandardDeck\", \"rows\": 5}");
    const auto bad = RunCommand(Vpoker() + " autoplay --paytable '" + file.string() +
                                "' --hands 1 2>&1 >/dev/null");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("\"rows\" must be a list"), std::string::npos) << bad.out;
}

TEST(LibraryCommand, ScriptPlaysTheTableOfAFile) {
    test::TempDir dir;
    const auto file = dir.Path() / "nine-six.json";
    test::WriteFile(file, OwnTable("NINE SIX", 1, 9));
    const auto script = dir.Path() / "table.json";
    test::WriteFile(script, R"([{"screen": "game"}, {"frames": 2},
        {"expect": {"element": "ModeName", "text": "NINE SIX"}},
        {"expect": {"element": "rowHolder/Row4/Pay5", "text": "45"}}])");
    const auto r = RunCommand(Vpoker() + " script '" + script.string() + "' --paytable '" +
                              file.string() + "' 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RunCommand(Vpoker() + " script '" + script.string() + "' --paytable '" +
                         (dir.Path() / "missing.json").string() + "' 2>/dev/null")
                  .status,
              2);
}

// The frames the script took from the change of the full house to 99.54 % (its "until" step
// says), or -1 when the script failed.
int FramesToTheNewReturn(const test::TempDir& dir, std::string& out) {
    const auto r = RunCommand(Vpoker() +
                              " script '" VPOKER_TEST_DATA
                              "/scripts/library_edit_save_play.json' --data-dir '" +
                              dir.Path().string() + "' 2>/dev/null");
    out = r.out;
    std::smatch m;
    const std::regex frames(
        R"(until \{"element":"ReturnText","text":"99\.54 %"\} \((\d+) frames\))");
    if (r.status != 0 || !std::regex_search(r.out, m, frames)) return -1;
    return std::atoi(m[1].str().c_str());
}

// The whole flow headlessly: the library from mode selection, a copy of JACKS OR BETTER with
// the full house at 9 reading 99.54 %, saved, found under MY GAMES and played.
TEST(LibraryCommand, ScriptEditsSavesAndPlaysACopy) {
    test::TempDir dir;
    std::string out;
    const int n = FramesToTheNewReturn(dir, out);
    ASSERT_GE(n, 0) << out;
    std::printf("frames from the change to 99.54 %%: %d\n", n);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "paytables" / "jacks-or-better-2.json"));
}

// The script's frames run at 60 a second in real time while the return is worked out on its
// own thread: the new return shows within a few frames of the change (4 to 6 on a quiet
// machine, 0.04 s of work; the figure is printed). The bound leaves room for a busy machine and
// still catches an edit that waits behind the list of the library (about 100 frames) or a
// frame that waits for the work. The best of three runs, in the release build only.
TEST(LibraryCommandSlow, AnEditShowsItsReturnWithinAFewFrames) {
    int best = 1000;
    for (int run = 0; run < 3; ++run) {
        test::TempDir dir;
        std::string out;
        const int n = FramesToTheNewReturn(dir, out);
        ASSERT_GE(n, 0) << out;
        best = std::min(best, n);
    }
    std::printf("frames from the change to the new return, best of 3: %d (%.0f ms)\n", best,
                best * 1000.0 / 60.0);
    EXPECT_LE(best, 20);
}

}  // namespace
}  // namespace vp
