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
