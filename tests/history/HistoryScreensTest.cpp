// The statistics and hand history popups on the game screen, driven headlessly.
#include <gtest/gtest.h>

#include "backends/sdl/Keyboard.h"
#include "engine/Input.h"
#include "history/UIHandHistory.h"
#include "history/UIHandStats.h"
#include "support/GameScreen.h"

namespace vp::test {
namespace {

class HistoryScreensTest : public GameScreenTest {
  protected:
    // Three hands of jacks or better at bet 1: a pair of queens kept with a king (a mistake),
    // a royal flush stood pat, and a full house stood pat.
    void PlayThree() {
        Start("JACKS OR BETTER");
        startCoins = GameRound::coins;
        DealHand("Qh Qc Kh 7s 2d");
        Hold({1, 2, 3});
        DrawAndWait();
        DealHand("Ts Js Qs Ks As");
        Hold({1, 2, 3, 4, 5});
        DrawAndWait();
        DealHand("Ah Ad As Kc Kd");
        Hold({1, 2, 3, 4, 5});
        DrawAndWait();
        Wait(3.0);  // the royal's credits have ticked in
    }
    std::vector<std::string> Lines(std::string_view path) {
        std::vector<std::string> out;
        std::string text = Text(path);
        for (std::size_t at = 0; (at = text.find('\n')) != std::string::npos;) {
            out.push_back(text.substr(0, at));
            text.erase(0, at + 1);
        }
        return out;
    }
    std::int64_t startCoins = 0;
};

TEST_F(HistoryScreensTest, StatisticsShowTheSessionAndItsBankrollChart) {
    PlayThree();
    ASSERT_FALSE(Visible("StatsPopup"));
    ASSERT_TRUE(driver.Press("StatsButton"));
    ASSERT_TRUE(Visible("StatsPopup"));
    const std::vector<std::string> labels = Lines("StatsPopup/Panel/Labels");
    const std::vector<std::string> session = Lines("StatsPopup/Panel/SessionValues");
    ASSERT_EQ(labels.size(), session.size());
    ASSERT_GE(labels.size(), 11u);
    EXPECT_EQ(labels[0], "HANDS");
    EXPECT_EQ(session[0], "3");
    EXPECT_EQ(session[1], "15") << "coins bet: three hands of one 5-coin credit";
    EXPECT_EQ(session[2], std::to_string(GameRound::coins - startCoins + 15));
    EXPECT_EQ(labels[6], "MISTAKES");
    EXPECT_EQ(session[6].substr(0, 2), "1 ");
    EXPECT_EQ(Lines("StatsPopup/Panel/LifetimeValues")[0], "3");
    EXPECT_NE(Text("StatsPopup/Panel/Rows").find("ROYAL FLUSH 1"), std::string::npos);

    // The chart: the bankroll on arrival, then after each hand, ending where the bankroll is.
    const std::vector<double>& points = driver.Find("BankrollChart")->ChartPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.front(), static_cast<double>(startCoins));
    EXPECT_EQ(points.back(), static_cast<double>(GameRound::coins));
    EXPECT_EQ(driver.Find("BankrollChart")->Kind(), ElementKind::LineChart);

    // The back key closes the popup and does not also leave the table.
    Input::SetBackKey(true);
    driver.Frames(2);
    Input::SetBackKey(false);
    driver.Frames(1);
    EXPECT_FALSE(Visible("StatsPopup"));
    EXPECT_EQ(driver.ScreenName(), "game");

    // A new visit to the table is a new session; the variant's lifetime goes on.
    driver.LoadScreen("game");
    ASSERT_TRUE(driver.Press("StatsButton"));
    EXPECT_EQ(Lines("StatsPopup/Panel/SessionValues")[0], "0");
    EXPECT_EQ(Lines("StatsPopup/Panel/LifetimeValues")[0], "3");

    // S and H press the two buttons in the window.
    const sdl::KeyBindings keys = sdl::KeyBindings::Load();
    ASSERT_NE(keys.For(SDLK_s), nullptr);
    ASSERT_NE(keys.For(SDLK_h), nullptr);
    EXPECT_EQ(keys.For(SDLK_s)->elements, std::vector<std::string>{"StatsButton"});
    EXPECT_EQ(keys.For(SDLK_h)->elements, std::vector<std::string>{"HistoryButton"});
}

TEST_F(HistoryScreensTest, HistoryListsHandsWithMistakesMarkedAndReplaysOne) {
    PlayThree();
    ASSERT_TRUE(driver.Press("HistoryButton"));
    ASSERT_TRUE(Visible("HistoryPopup"));
    // Newest first.
    EXPECT_NE(Text("HandRow1/Text").find("#3 "), std::string::npos);
    EXPECT_NE(Text("HandRow1/Text").find("FULL HOUSE"), std::string::npos);
    EXPECT_NE(Text("HandRow2/Text").find("ROYAL FLUSH"), std::string::npos);
    const std::string& first = Text("HandRow3/Text");
    EXPECT_NE(first.find("\u2716"), std::string::npos) << first;
    EXPECT_EQ(Text("HandRow2/Text").find("\u2716"), std::string::npos);
    EXPECT_FALSE(Visible("HandRow4"));

    ASSERT_TRUE(driver.Press("HandRow3"));
    const std::string& replay = Text("HistoryPopup/Panel/Replay");
    EXPECT_NE(replay.find("DEALT Q\u2665 Q\u2663 K\u2665 7\u2660 2\u2666"), std::string::npos)
        << replay;
    EXPECT_NE(replay.find("YOU: HOLD Q\u2665 Q\u2663 K\u2665"), std::string::npos) << replay;
    EXPECT_NE(replay.find("BEST: HOLD Q\u2665 Q\u2663 ("), std::string::npos) << replay;
    EXPECT_NE(replay.find("MISTAKE"), std::string::npos) << replay;

    ASSERT_TRUE(driver.Press("MistakesToggle"));
    EXPECT_TRUE(Visible("HandRow1"));
    EXPECT_FALSE(Visible("HandRow2"));
    EXPECT_NE(Text("HandRow1/Text").find("#1 "), std::string::npos);
    ASSERT_TRUE(driver.Press("HistoryPopup/Panel/CloseButton"));
    EXPECT_FALSE(Visible("HistoryPopup"));
}

}  // namespace
}  // namespace vp::test
