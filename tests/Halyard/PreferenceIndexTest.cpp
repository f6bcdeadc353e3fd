#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Halyard/FrameworkFixture.h"
#include "Halyard/PrefKeys.h"
#include "engine/Culture.h"
#include "game/GameRound.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/UrlOpener.h"
#include "rewards/CoinGift.h"
#include "screens/StartScreen.h"

namespace vp {
namespace {

class PreferenceIndexTest : public test::FrameworkTest {
  protected:
    // Every key of the index that is in the store holds its own type: an integer key reads
    // "" as a string and a string key reads 0 as an integer (nothing is converted).
    static void ExpectTypes() {
        for (const PrefKeys::Entry& e : PrefKeys::ALL) {
            if (!Preferences::HasKey(e.AsInt())) continue;
            if (e.isString) {
                EXPECT_EQ(e.AsInt().Get(), 0) << e.key << " is stored as an integer";
            } else {
                EXPECT_EQ(e.AsString().Get(), "") << e.key << " is stored as a text";
            }
        }
    }
    static std::string Quoted(const std::string& text) {
        std::string q;
        q.reserve(text.size() + 2);
        q += '\'';
        q += text;
        q += '\'';
        return q;
    }
    // The whole index as stored: absent keys are left out.
    static std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> out;
        for (const PrefKeys::Entry& e : PrefKeys::ALL) {
            if (!Preferences::HasKey(e.AsInt())) continue;
            out[std::string(e.key)] =
                e.isString ? Quoted(e.AsString().Get()) : std::to_string(e.AsInt().Get());
        }
        const DynamicIntPref badge = PrefKeys::ShowBadge("PTDeucesWild");
        if (Preferences::HasKey(badge.Key())) out[badge.key] = std::to_string(badge.Get());
        return out;
    }
    // A run of the program from its first screen, as the player starts it.
    void LaunchApp() {
        Start(ConfigWith([](nlohmann::json& j) {
            j["desktop"]["adMediation"]["interstitial"]["loadSeconds"] = 0.1;
            j["desktop"]["adOverlay"]["interstitialSeconds"] = -1;
        }));
        Driver().LoadScreen("startScreen");
        Frames(2);
    }
    void Press(const std::string& path) {
        const DriverResult r = Driver().Press(path);
        ASSERT_TRUE(r.ok) << path << ": " << r.message;
        Frames(2);
    }
    void PlayHands(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Driver().Press("DealButton").ok);
            Driver().Seconds(1.0);
            ASSERT_TRUE(Driver().Press("DealButton").ok);
            Driver().Seconds(4.0);
        }
    }
};

TEST_F(PreferenceIndexTest, KeysAreReadAndWrittenWithTheirTypesAndDefaults) {
    // A new install: every key is absent and reads as its default.
    for (const PrefKeys::Entry& e : PrefKeys::ALL) {
        EXPECT_FALSE(Preferences::HasKey(e.AsInt())) << e.key;
        EXPECT_EQ(e.AsInt().Get(), 0) << e.key;
        EXPECT_EQ(e.AsString().Get(), "") << e.key;
    }
    EXPECT_EQ(PrefKeys::ShowBadge("deuces").Get(), 0);

    // A first run on the game screen.
    Start(ConfigurationFile::Defaults());
    Frames(10);
    Driver().LoadScreen("game");
    // The first gift is ready at once; the player closes its popup to reach the table.
    ASSERT_TRUE(Driver().Visible("BonusCoinsPopup"));
    ASSERT_TRUE(Driver().Press("BonusCoinsCloseButton").ok);
    EXPECT_EQ(PrefKeys::coins.Get(), "2000");
    EXPECT_EQ(PrefKeys::RegisteredNotifications.Get(), "");
    EXPECT_TRUE(Preferences::HasKey(PrefKeys::RegisteredNotifications));
    PlayHands(2);
    EXPECT_EQ(PrefKeys::NumberOfPlays.Get(), 2);
    EXPECT_EQ(PrefKeys::ShowSessionInterstitial.Get(), 0);
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr) << "no interstitial before the eighth run";
    ASSERT_TRUE(Driver().Press("MenuButton").ok);
    EXPECT_EQ(PrefKeys::fromGameScreen.Get(), 1);
    ExpectTypes();

    // A later run, the eighth, with its first-start values: the game screen shows this run's
    // interstitial once.
    FreshProcess();
    PrefKeys::NumerOfStarts.Set(8);
    PrefKeys::ShowSessionInterstitial.Set(1);
    PrefKeys::fromGameScreen.Set(0);
    Start(ConfigurationFile::Defaults());
    Frames(10);
    Driver().LoadScreen("game");
    EXPECT_EQ(PrefKeys::ShowSessionInterstitial.Get(), 0);
    EXPECT_NE(Driver().Find("AdOverlay"), nullptr);
    ASSERT_TRUE(Driver().Press("AdOverlay/CloseButton").ok);
    Frames(3);
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr);
    EXPECT_EQ(PrefKeys::NumberOfPlays.Get(), 2);
    ExpectTypes();
}

// A player's first days, through the real screens: the store after each step holds exactly the
// keys the game has written so far, each with its type and value.
TEST_F(PreferenceIndexTest, WalkThroughTwoLaunchesAndAGameVisitOnTheRealScreens) {
    Culture::Set("en-US");
    GameRound::coins = 0;
    UrlOpener::SetLauncher([](const std::string&) { return true; });
    struct Cleanup {
        ~Cleanup() {
            UrlOpener::SetLauncher({});
            GameRound::CurrentPaytable.reset();
        }
    } cleanup;
    const std::string firstDay = Culture::FormatDateTime(Clock::Now());

    // First launch: the defaults, the gift timer's first values and the notification table,
    // and straight on to the mode selection screen.
    LaunchApp();
    ASSERT_EQ(Driver().ScreenName(), "modeSelection");
    std::map<std::string, std::string> expected = {
        {"coins", "'2000'"},
        {"NumerOfStarts", "1"},
        {"ShowSessionInterstitial", "1"},
        {"fromGameScreen", "0"},
        {"firstStartupDateTime", Quoted(firstDay)},
        {"lastStartupDateTime", Quoted(firstDay)},
        {"debugmode", "0"},
        {"IsSoundOn", "1"},
        {"IsAmbientOn", "1"},
        {"ShowNotifications", "1"},
        {"TrainerActive", "0"},
        {"coinGiftFirstTimer", "1"},
        {"giftCountdownStartTime", "'firstTimer'"},
        {"secondsToWait", "0"},
        {"nextGiftAmountCoins", "500"},
        {"receivedGiftsCount", "0"},
        {"timeLastRewardAd", "'none'"},
        {"Show_Social_Tooltip", "1"},
    };
    // The tracker's table is written at once; the editor posts no notifications, so it is empty.
    expected["RegisteredNotifications"] = "''";
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_FALSE(AdOverlayPresenter::Instance().IsShowing());

    // The gift, collected in the shop: the next countdown starts now.
    Press("CollectCoinsButton");
    Press("ShopCollectButton");
    Press("ShopPopup/GotCoinsPopup/Panel/CollectButton");
    Press("ShopCloseButton");
    expected["coins"] = "'2500'";
    expected["giftCountdownStartTime"] = Quoted(firstDay);
    expected["secondsToWait"] = "14400";
    expected["receivedGiftsCount"] = "1";
    expected["hasToTrackNotificationEvent"] = "1";
    EXPECT_EQ(Snapshot(), expected);

    // Into the game, two hands at the default denomination (never stored: 5 is used), and back
    // through the menu.
    Press("PTDeucesWild");
    ASSERT_EQ(Driver().ScreenName(), "game");
    PlayHands(2);
    ASSERT_TRUE(Driver().Press("MenuButton").ok);
    Frames(2);
    ASSERT_EQ(Driver().ScreenName(), "modeSelection");
    EXPECT_EQ(GameRound::coinsPerBet, 5);
    expected["ShowBadge_PTDeucesWild"] = "0";
    expected["NumberOfPlays"] = "2";
    expected["fromGameScreen"] = "1";  // this run's interstitial waits for the eighth run
    expected["coins"] = Quoted(std::to_string(GameRound::coins));
    EXPECT_EQ(Snapshot(), expected);
    ExpectTypes();

    // A second launch two hours later (the gift still counting down), after the player turned the
    // trainer on: the run's first start values and the count change; the first launch's settings
    // and dates stay.
    PrefKeys::TrainerActive.Set(1);
    expected["TrainerActive"] = "1";
    Clock::SetFixed(Clock::Now() + std::chrono::hours(2));
    FreshProcess();
    LaunchApp();
    ASSERT_EQ(Driver().ScreenName(), "startScreen");
    expected["NumerOfStarts"] = "2";
    expected["ShowSessionInterstitial"] = "1";
    expected["fromGameScreen"] = "0";
    EXPECT_EQ(Snapshot(), expected) << "the start screen writes only the run's first-start values";

    // Mode selection, the game and back: no interstitial before the eighth run, and a return
    // from mode selection to the start screen writes nothing.
    Press("StartButton");
    ASSERT_EQ(Driver().ScreenName(), "modeSelection");
    Press("PTDeucesWild");
    ASSERT_EQ(Driver().ScreenName(), "game");
    ASSERT_TRUE(Driver().Press("MenuButton").ok);
    Frames(2);
    ASSERT_EQ(Driver().ScreenName(), "modeSelection");
    EXPECT_FALSE(AdOverlayPresenter::Instance().IsShowing());
    expected["fromGameScreen"] = "1";
    EXPECT_EQ(Snapshot(), expected);
    Driver().BackPress();
    Frames(2);
    ASSERT_EQ(Driver().ScreenName(), "startScreen");
    EXPECT_EQ(Snapshot(), expected);
    ExpectTypes();
}

}  // namespace
}  // namespace vp
