// What the game screen asks of the services: analytics events, the once-per-run interstitial
// and the coin gift popup.
#include <gtest/gtest.h>

#include "Halyard/PrefKeys.h"
#include "engine/AudioSource.h"
#include "events/AnalyticsEventCatalogue.h"
#include "sound/SoundManager.h"
#include "support/GameScreen.h"

namespace vp {
namespace {

// Records what the screen asked; the test decides the answers.
struct FakeServices : GameServices {
    struct State {
        std::vector<std::string> events;
        bool ready = true;
        int shown = 0;
        std::function<void()> onClosed;
        std::optional<std::int64_t> giftSeconds;
    };
    explicit FakeServices(State& s) : state(s) {}
    void ReportEvent(std::string_view id) override { state.events.emplace_back(id); }
    bool IsInterstitialReady() override { return state.ready; }
    void ShowInterstitial(std::function<void()> onClosed) override {
        ++state.shown;
        state.onClosed = std::move(onClosed);
    }
    std::optional<std::int64_t> CoinGiftRemainingSeconds() override { return state.giftSeconds; }
    State& state;
};

class GameServicesScreenTest : public test::GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        GameServices::Set(std::make_unique<FakeServices>(state));
    }
    FakeServices::State state;
};

TEST_F(GameServicesScreenTest, RoundsReportTheirEvents) {
    Start("DEUCES WILD");
    DealHand("2h 2d 7c 7s 7d");
    ASSERT_EQ(state.events.size(), 1u);
    EXPECT_EQ(state.events[0], GameRound::CurrentPaytable->dealTrackingID);
    Hold({1, 2, 3, 4, 5});
    DrawAndWait();
    ASSERT_TRUE(driver.Press("DoubleButton"));
    EXPECT_EQ(state.events.back(), AnalyticsEventCatalogue::DOUBLE_HANDS_PLAYED);
    ASSERT_TRUE(driver.Touch("Card2"));
    ASSERT_TRUE(driver.Release());
    Wait(1.2);
    if (Visible("BuyCoinsButton")) {
        ASSERT_TRUE(driver.Press("BuyCoinsButton"));
        EXPECT_EQ(state.events.back(), AnalyticsEventCatalogue::ADD_COINS_BUTTON_GAMEPLAY_PAGE);
        EXPECT_TRUE(Visible("ShopPopup"));
    }
}

TEST_F(GameServicesScreenTest, InterstitialOncePerRunAfterTheSeventhStart) {
    PrefKeys::NumerOfStarts.Set(7);
    PrefKeys::ShowSessionInterstitial.Set(1);
    Start();
    EXPECT_EQ(state.shown, 0);  // seven starts are not enough

    PrefKeys::NumerOfStarts.Set(8);
    PrefKeys::IsAmbientOn.Set(1);
    Start();
    EXPECT_EQ(state.shown, 1);
    EXPECT_EQ(PrefKeys::ShowSessionInterstitial.Get(), 0);
    SoundManager* sound = SoundManager::instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->Source(SoundManager::AMBIENT)->Volume(), 0.0f);
    state.onClosed();
    EXPECT_GT(sound->Source(SoundManager::AMBIENT)->Volume(), 0.0f);

    Start();  // the same run: no second one
    EXPECT_EQ(state.shown, 1);
}

TEST_F(GameServicesScreenTest, TheMusicComesBackWithTheCloseAlsoWhenTheScreenHasGone) {
    PrefKeys::NumerOfStarts.Set(8);
    PrefKeys::ShowSessionInterstitial.Set(1);
    PrefKeys::IsAmbientOn.Set(1);
    Start();
    ASSERT_EQ(state.shown, 1);
    const AudioSource* ambient = SoundManager::instance()->Source(SoundManager::AMBIENT);
    Start();  // the screen is loaded anew while the ad is up
    EXPECT_FLOAT_EQ(ambient->Volume(), 0.0f);
    state.onClosed();
    EXPECT_GT(ambient->Volume(), 0.0f);
}

TEST_F(GameServicesScreenTest, NoInterstitialWhenNoneIsReady) {
    PrefKeys::NumerOfStarts.Set(20);
    PrefKeys::ShowSessionInterstitial.Set(1);
    state.ready = false;
    Start();
    EXPECT_EQ(state.shown, 0);
    EXPECT_EQ(PrefKeys::ShowSessionInterstitial.Get(), 1);
}

TEST_F(GameServicesScreenTest, GiftPopupOnceEachTimeTheGiftBecomesReady) {
    state.giftSeconds = 0;
    Start();
    EXPECT_TRUE(Visible("BonusCoinsPopup"));
    ASSERT_TRUE(driver.Press("BonusCoinsCloseButton"));
    driver.Frames(5);
    EXPECT_FALSE(Visible("BonusCoinsPopup"));  // still ready, already offered

    state.giftSeconds = 14390;
    driver.Frames(1);
    state.giftSeconds = 0;
    driver.Frames(1);
    EXPECT_TRUE(Visible("BonusCoinsPopup"));
}

TEST_F(GameServicesScreenTest, OptionsPopupClosesOnTheBackKeyWithoutLeavingTheScreen) {
    Start();
    // The options popup pays nothing itself: it only hands BetChanged on to the shop, whose own
    // tests show the refresh. Closing it changes no text.
    ASSERT_TRUE(driver.Press("OptionsButton"));
    EXPECT_TRUE(Visible("OptionsPopup"));
    ASSERT_TRUE(driver.Press("OptionsCloseButton"));
    driver.Frames(1);
    EXPECT_FALSE(Visible("OptionsPopup"));
    // The back key closes a popup and does not also leave the screen.
    ASSERT_TRUE(driver.Press("OptionsButton"));
    driver.BackPress();
    driver.Frames(2);
    EXPECT_FALSE(Visible("OptionsPopup"));
    EXPECT_EQ(driver.ScreenName(), "game");
}

TEST_F(GameServicesScreenTest, MenuButtonGoesBackToTheModes) {
    Start();
    ASSERT_TRUE(driver.Press("MenuButton"));
    driver.Frames(1);
    EXPECT_EQ(driver.ScreenName(), "modeSelection");
    EXPECT_EQ(PrefKeys::fromGameScreen.Get(), 1);
}

}  // namespace
}  // namespace vp
