#include <gtest/gtest.h>

#include "Halyard/FrameworkFixture.h"
#include "Halyard/PrefKeys.h"
#include "game/GameServices.h"
#include "rewards/CoinGift.h"

namespace vp {
namespace {

using GameServicesTest = test::FrameworkTest;

TEST_F(GameServicesTest, TheGameScreenReachesTheFrameworkOnceItHasStarted) {
    Start(ConfigurationFile::Defaults());
    GameServices& services = GameServices::Get();
    services.ReportEvent(AnalyticsEventCatalogue::DOUBLE_HANDS_PLAYED);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0]["name"], "DOUBLE_HANDS_PLAYED");

    Frames(10);
    ASSERT_TRUE(services.IsInterstitialReady());
    int closed = 0;
    services.ShowInterstitial([&] { ++closed; });
    Frames(3);
    ASSERT_TRUE(Driver().Press("AdOverlay/CloseButton").ok);
    Frames(10);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(HLY::ads.OnInterstitialAdClosedEvent.HasSubscribers());
}

// A show that fails ends the ad as a close does: the game screen's callback runs once and the
// subscription goes.
TEST_F(GameServicesTest, AFailedInterstitialShowCallsTheScreenBackAsACloseDoes) {
    Start(ConfigWith([](nlohmann::json& j) {
        j["desktop"]["adMediation"]["interstitial"]["showFailure"] = true;
    }));
    Frames(10);
    GameServices& services = GameServices::Get();
    ASSERT_TRUE(services.IsInterstitialReady());
    int closed = 0;
    services.ShowInterstitial([&] { ++closed; });
    Frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr);
    EXPECT_FALSE(HLY::ads.OnInterstitialAdClosedEvent.HasSubscribers());
}

// A failing call of the framework's services reaches the log, never the game screen.
TEST_F(GameServicesTest, AFailingServiceCallIsLoggedOnceTheFrameworkHasStarted) {
    Start(ConfigurationFile::Defaults());
    EXPECT_NO_THROW(GameServices::Get().ReportEvent(""));
    EXPECT_EQ(LogCount("Reporting an analytics event failed"), 1u);
}

// Every dealt hand reports HANDS_PLAYED once through the configured attribution provider.
TEST_F(GameServicesTest, EveryDealtHandIsOneLineInTheEventsFile) {
    PrefKeys::coins.Set("100000");
    Start(ConfigurationFile::Defaults());
    CoinGift::getInstance().receiveGift();  // no gift-ready popup over the table
    Driver().LoadScreen("game");
    constexpr int kHands = 12;
    for (int i = 0; i < kHands; ++i) {
        ASSERT_TRUE(Driver().Press("DealButton").ok) << i;
        Driver().Seconds(1.0);
        ASSERT_TRUE(Driver().Press("DealButton").ok) << i;
        Driver().Seconds(4.0);
    }
    int hands = 0;
    for (const auto& e : Events()) hands += e["name"] == "HANDS_PLAYED" ? 1 : 0;
    EXPECT_EQ(hands, kHands);
}

}  // namespace
}  // namespace vp

#include "support/RunCommand.h"

namespace vp {
namespace {

// The entry points start the framework before the game: autoplay reports every hand, the
// launch notification and the provider of the file it was given.
TEST_F(GameServicesTest, AutoplayReportsThroughTheConfiguredProvider) {
    const auto data = Dir() / "run";
    const auto autoplay =
        test::Vpoker() + " autoplay --variant 'DEUCES WILD' --coins 1000000 --seed 5 --data-dir '" +
        data.string() + "'";
    const auto run = test::RunCommand(autoplay + " --hands 300 --from-notification 2 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<std::string> names;
    {
        std::ifstream in(data / "events.jsonl");
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line)["name"]);
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "HANDS_PLAYED"), 300);
    EXPECT_EQ(std::count(names.begin(), names.end(), "NOTIFICATION_48_HOURS"), 1);

    nlohmann::json config = nlohmann::json::parse(ConfigurationFile::ExampleText());
    config["AnalyticsConfiguration"]["serviceProvider"] = "GameStats";
    std::ofstream(Dir() / "gamestats.json") << config.dump();
    std::filesystem::remove(data / "events.jsonl");
    const auto other = test::RunCommand(autoplay + " --hands 5 --config '" +
                                        (Dir() / "gamestats.json").string() + "' 2>/dev/null");
    ASSERT_EQ(other.status, 0) << other.out;
    std::ifstream in(data / "events.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_EQ(nlohmann::json::parse(line)["provider"], "gameStats");
    EXPECT_EQ(lines, 5);
}

}  // namespace
}  // namespace vp
