#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "analysis/PaytableFile.h"
#include "coach/CoachOptions.h"
#include "coach/TableChart.h"
#include "coach/UIStrategyChart.h"
#include "engine/DataDirectory.h"
#include "screens/UIScrollList.h"
#include "support/GameScreen.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"
#include "variants/VariantCatalogue.h"

namespace vp::test {
namespace {

// The strategy chart on the game screen, on a wild-deck table whose chart is quick to work
// out, in a data directory of the test's own.
class StrategyChartScreenTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        DataDirectory::Set(dir.Path());
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        DataDirectory::Set({});
    }
    // A variant's table, or with `paytableFile` the table of a player's own paytable.
    void StartAtFive(CoachMode coach = CoachMode::Off, const std::string& paytableFile = {}) {
        CoachOptions o;
        o.mode = coach;
        o.Save();
        if (paytableFile.empty()) {
            Start("DEUCES WILD");
        } else {
            PaytableLoad load = LoadPaytableFile(paytableFile);
            ASSERT_NE(load.paytable, nullptr) << load.error;
            GameRound::CurrentPaytable = std::move(load.paytable);
            Start();
        }
        chart = driver.Find("StrategyUI")->GetComponent<UIStrategyChart>();
        ASSERT_NE(chart, nullptr);
        list = driver.Find("StrategyList")->GetComponent<UIScrollList>();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 5 && Core().Round().betNumber != 5; ++i)
            ASSERT_TRUE(driver.Press("Bet1Button"));
        ASSERT_EQ(Core().Round().betNumber, 5);
    }
    void OpenChart() {
        ASSERT_TRUE(driver.Press("OptionsButton"));
        ASSERT_TRUE(driver.Press("StrategyButton"));
        ASSERT_TRUE(Visible("StrategyPopup"));
        EXPECT_FALSE(Visible("OptionsPopup"));
    }
    // Frames go on (the worker's time is the machine's, not the frames') until the chart is in.
    void WaitForChart() {
        for (int i = 0; i < 12000; ++i) {
            driver.Frames(1);
            if (chart->Chart() != nullptr && chart->Chart()->Ready()) {
                driver.Frames(1);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the chart was not worked out within a minute";
    }
    // The table's chart at five credits in the cache, as the command worked it out: the screen
    // reads it from there instead of deriving it.
    void CacheTheChartAtFive() {
        StrategyChart known;
        std::string error;
        ASSERT_TRUE(
            ReadChartFile(std::string(VPOKER_TEST_DATA) + "/charts/deuces-wild.json", known, error))
            << error;
        const auto paytable = VariantCatalogue::Create("DEUCES WILD");
        const std::uint64_t key = ChartKey(*paytable, 5, TableChart::kMaxLines);
        const std::filesystem::path file = ChartCacheFile(dir.Path(), key);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << ChartToJson(known, key);
    }
    std::string RowText(std::size_t i, const char* child = "Line") {
        return list->Row(i).Find(child)->Text();
    }

    TempDir dir;
    UIStrategyChart* chart = nullptr;
    UIScrollList* list = nullptr;
};

// A table's chart being worked out is stopped when it is asked to, or when it goes: it ends
// without a chart, says so, and caches nothing.
TEST(TableChart, StoppedOrGoneItEndsWithoutAChartAndCachesNothing) {
    TempDir dir;
    const auto paytable = VariantCatalogue::Create("JACKS OR BETTER");
    const std::filesystem::path cached =
        ChartCacheFile(dir.Path(), ChartKey(*paytable, 5, TableChart::kMaxLines));
    {
        TableChart chart(*paytable, 5, dir.Path());
        chart.Stop();
        bool over = false;
        for (int i = 0; i < 60000 && !over; ++i) {
            over = chart.Poll();
            if (!over) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(over);
        EXPECT_EQ(chart.Chart(), nullptr);
        EXPECT_EQ(chart.Player(), nullptr);
        EXPECT_FALSE(chart.Error().empty());
    }
    { TableChart gone(*paytable, 5, dir.Path()); }
    EXPECT_FALSE(std::filesystem::exists(cached));
}

std::string Capitals(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(StrategyChartScreenTest, TheOptionsOpenTheTablesChartAsTheCommandPrintsIt) {
    const std::string ownTable =
        std::string(VPOKER_TEST_DATA) + "/paytables/deuces-wild-full-pay.json";
    struct Case {
        std::string file;     // "" for the built-in variant
        std::string command;  // how `vpoker strategy` names the same table
    };
    for (const Case& c :
         {Case{"", "--variant 'DEUCES WILD'"}, Case{ownTable, "--paytable '" + ownTable + "'"}}) {
        SCOPED_TRACE(c.command);
        // A data directory each: the own table pays as the built-in one does, and would find
        // its chart in the cache.
        const std::filesystem::path data = dir.Path() / (c.file.empty() ? "variant" : "own");
        DataDirectory::Set(data);
        StartAtFive(CoachMode::Off, c.file);
        OpenChart();
        // The first open works it out: the screen says so and goes on drawing frames meanwhile.
        EXPECT_EQ(Text("StrategyStatus"), UIStrategyChart::kWorking);
        EXPECT_EQ(list->RowCount(), 0u);
        WaitForChart();
        EXPECT_EQ(Text("StrategyStatus"), "");

        // The command finds the chart the screen cached: the same paytable, bet and length.
        const CommandResult r = RunCommand(Vpoker() + " strategy " + c.command +
                                           " --bet 5 --json --data-dir '" + data.string() + "'");
        ASSERT_EQ(r.status, 0) << r.out;
        const nlohmann::json printed = nlohmann::json::parse(r.out);
        EXPECT_TRUE(printed.at("cached").get<bool>());
        const auto& lines = printed.at("lines");
        ASSERT_EQ(list->RowCount(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(RowText(i), Capitals(lines[i].at("text").get<std::string>())) << i;
            EXPECT_EQ(RowText(i, "Number"), std::to_string(i + 1) + ".");
        }
        EXPECT_NE(Text("StrategySummary").find(" AT 5 CREDITS"), std::string::npos);
        // Nothing was dealt: nothing is marked.
        EXPECT_EQ(chart->MarkedLine(), -1);
        EXPECT_EQ(Text("StrategyDeal"), "");

        ASSERT_TRUE(driver.Press("StrategyCloseButton"));
        EXPECT_FALSE(Visible("StrategyPopup"));
        // Opened again, it is there at once.
        OpenChart();
        EXPECT_EQ(Text("StrategyStatus"), "");
        EXPECT_EQ(list->RowCount(), lines.size());
        // The back key closes it and leaves the table where it was.
        driver.BackPress();
        driver.Frames(2);
        EXPECT_FALSE(Visible("StrategyPopup"));
        EXPECT_EQ(driver.ScreenName(), "game");
    }
}

TEST_F(StrategyChartScreenTest, AfterTheDrawTheDealsLineIsMarkedAndTheHoldJudged) {
    CacheTheChartAtFive();
    StartAtFive();
    OpenChart();
    WaitForChart();
    ASSERT_TRUE(driver.Press("StrategyCloseButton"));
    const std::size_t royal4 = [&] {
        for (std::size_t i = 0; i < list->RowCount(); ++i)
            if (RowText(i) == "NO DEUCES: 4 TO A ROYAL") return i;
        return list->RowCount();
    }();
    ASSERT_LT(royal4, list->RowCount());

    struct Case {
        std::initializer_list<int> hold;
        const char* verdict;
    };
    for (const Case& c : {Case{{1, 2, 3, 4}, "YOUR HOLD WAS THE CHART'S"},
                          Case{{1}, "YOUR HOLD WAS NOT THE CHART'S"}}) {
        SCOPED_TRACE(c.verdict);
        DealHand("As Ks Qs Js 3h");
        Hold(c.hold);
        DrawAndWait();
        OpenChart();
        EXPECT_EQ(chart->MarkedLine(), static_cast<int>(royal4));
        EXPECT_EQ(list->Selected(), static_cast<int>(royal4));
        EXPECT_EQ(RowText(royal4, "Mark"), "LAST DEAL");
        EXPECT_EQ(RowText(0, "Mark"), "");
        EXPECT_EQ(Text("StrategyDeal"),
                  "LAST DEAL: LINE " + std::to_string(royal4 + 1) + " \u00b7 " + c.verdict);
        ASSERT_TRUE(driver.Press("StrategyCloseButton"));
    }
}

TEST_F(StrategyChartScreenTest, TheCoachPanelNamesTheChartLineOfTheBestHold) {
    CacheTheChartAtFive();
    StartAtFive(CoachMode::AfterTheDraw);
    // With the coach on the chart is started with the table, before anything is opened, at
    // the bet the table starts with; a hand dealt at another bet starts that bet's.
    driver.Frames(2);
    ASSERT_NE(chart->Chart(), nullptr);
    EXPECT_EQ(chart->Chart()->Bet(), 1);
    DealHand("As Ks Qs Js 3h");
    EXPECT_EQ(chart->Chart()->Bet(), 5);
    WaitForChart();
    Hold({1});
    DrawAndWait();
    ASSERT_TRUE(Visible("CoachPanel"));
    EXPECT_EQ(Text("CoachChart"), "CHART: NO DEUCES: 4 TO A ROYAL");
    // Three deuces are played by their own line, whatever the player held.
    DealHand("2s 2h 2d 9c 5h");
    DrawAndWait();
    EXPECT_EQ(Text("CoachChart"), "CHART: 3 DEUCES ONLY");
}

}  // namespace
}  // namespace vp::test
