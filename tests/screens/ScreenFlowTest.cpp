// The start screen, the mode selection screen and their popups, driven headlessly by element
// name as a player would, with the framework and the desktop stand-ins running.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "Halyard/FrameworkFixture.h"
#include "Halyard/PrefKeys.h"
#include "engine/AudioSource.h"
#include "engine/Culture.h"
#include "engine/Element.h"
#include "engine/SoundPool.h"
#include "engine/Time.h"
#include "game/GamePopup.h"
#include "game/GameRound.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/AppActivity.h"
#include "platform/desktop/LocalNotificationService.h"
#include "platform/desktop/NotificationToast.h"
#include "platform/desktop/SocialSdk.h"
#include "platform/desktop/UrlOpener.h"
#include "rewards/CoinGift.h"
#include "rewards/UIShopPopup.h"
#include "screens/StartScreen.h"
#include "screens/UISmallPopups.h"
#include "services/OnlineSettings.h"
#include "sound/SoundManager.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

class ScreenFlowTest : public test::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Outside();
    }
    void TearDown() override {
        UrlOpener::SetLauncher({});
        OnlineSettings::Set(OnlineSettings{});
        GameRound::CurrentPaytable.reset();
        Time::SetTimeScale(1.0f);
        FrameworkTest::TearDown();
    }

    // What stays outside the program from one run to the next: the player's culture and the
    // browser links go to.
    void Outside() {
        Culture::Set("en-US");
        UrlOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    // The built-in configuration with quick ads, then the start screen.
    template <class Fn>
    void Launch(Fn&& change) {
        Start(ConfigWith([&](nlohmann::json& j) {
            j["desktop"]["adMediation"]["rewarded"]["videoSeconds"] = 1;
            j["desktop"]["adMediation"]["interstitial"]["loadSeconds"] = 0.1;
            j["desktop"]["adMediation"]["rewarded"]["loadSeconds"] = 0.1;
            j["desktop"]["adOverlay"]["interstitialSeconds"] = -1;
            change(j);
        }));
        Driver().LoadScreen("startScreen");
        Frames(2);
    }
    void Launch() {
        Launch([](nlohmann::json&) {});
    }
    // The program closed and started again.
    template <class Fn>
    void Relaunch(Fn&& change) {
        FreshProcess();
        Outside();
        Launch(change);
    }

    void Press(const std::string& path) {
        const DriverResult r = Driver().Press(path);
        ASSERT_TRUE(r.ok) << path << ": " << r.message;
    }
    void Back() {
        Driver().BackPress();
        Frames(1);
    }
    const std::string& Text(const std::string& path) { return Driver().Text(path); }
    bool Visible(const std::string& path) { return Driver().Visible(path); }
    std::string Screen() { return Driver().ScreenName(); }

    // Button clicks so far, and the volume of the last one.
    static std::vector<float> ClickVolumes() {
        std::vector<float> v;
        if (const RecordingSoundPool* pool = RecordingSoundPool::Latest()) {
            for (const auto& p : pool->playbacks)
                if (p.path.find("button2") != std::string::npos) v.push_back(p.leftVolume);
        }
        return v;
    }
    static int Plays(const std::string& sound) {
        int n = 0;
        if (const RecordingSoundPool* pool = RecordingSoundPool::Latest()) {
            for (const auto& p : pool->playbacks) n += p.path.find(sound) != std::string::npos;
        }
        return n;
    }
    static float AmbientVolume() { return SoundManager::instance()->Source("ambient01")->Volume(); }
    int AmbientStarts() {
        int n = 0;
        for (const auto& p : Driver().Audio().Plays()) n += p.clip == "ambient01" && p.loop;
        return n;
    }
    std::size_t EventCount(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& e : Events()) n += e.value("name", "") == name;
        return n;
    }

    std::vector<std::string> opened;
};

// --- start screen and navigation ---

TEST_F(ScreenFlowTest, FirstLaunchWritesTheDefaultsAndGoesStraightToModeSelection) {
    Launch();
    EXPECT_EQ(Screen(), "modeSelection");
    EXPECT_EQ(PrefKeys::NumerOfStarts.Get(), 1);
    for (const IntPref key :
         {PrefKeys::IsSoundOn, PrefKeys::IsAmbientOn, PrefKeys::ShowNotifications,
          PrefKeys::Show_Social_Tooltip, PrefKeys::ShowSessionInterstitial})
        EXPECT_EQ(key.Get(), 1) << key.Name();
    for (const IntPref key :
         {PrefKeys::TrainerActive, PrefKeys::debugmode, PrefKeys::fromGameScreen})
        EXPECT_EQ(key.Get(), 0) << key.Name();
    EXPECT_EQ(PrefKeys::firstStartupDateTime.Get(), Culture::FormatDateTime(Clock::Now()));
    EXPECT_EQ(PrefKeys::coins.Get(), "2000");
    EXPECT_EQ(Text("CashBar/CashText"), "$20.00");
    EXPECT_FALSE(AdOverlayPresenter::Instance().IsShowing());
    EXPECT_EQ(AmbientStarts(), 1);
    // With no flag stored, the badge stays hidden.
    EXPECT_FALSE(Visible("PTDeucesWild/Badge"));
}

TEST_F(ScreenFlowTest, SecondLaunchWaitsOnTheStartScreenAndReturnsChangeNothing) {
    Launch();
    Relaunch([](nlohmann::json&) {});
    EXPECT_EQ(Screen(), "startScreen");
    EXPECT_EQ(PrefKeys::NumerOfStarts.Get(), 2);
    EXPECT_FALSE(Visible("splash"));
    Press("StartButton");
    Frames(1);
    ASSERT_EQ(Screen(), "modeSelection");
    Back();
    Frames(1);
    ASSERT_EQ(Screen(), "startScreen");
    EXPECT_EQ(PrefKeys::NumerOfStarts.Get(), 2);
    EXPECT_EQ(AmbientStarts(), 1);  // the loop of this run goes on
    EXPECT_FALSE(Visible("splash"));
}

TEST_F(ScreenFlowTest, BackKeyOnTheStartScreenAsksToQuitAfterHalfASecond) {
    Launch();
    Relaunch([](nlohmann::json&) {});
    Back();  // 0.3 s after the screen started
    EXPECT_FALSE(Visible("QuitPopup"));
    Frames(3);
    Back();
    ASSERT_TRUE(Visible("QuitPopup"));
    EXPECT_EQ(Text("QuitPopup/Panel/Title"), "QUIT?");
    Back();  // the back key again stays
    EXPECT_FALSE(Visible("QuitPopup"));
    Back();
    Press("CancelButton");
    EXPECT_FALSE(Visible("QuitPopup"));
    EXPECT_FALSE(Driver().GetEngine().QuitRequested());
    Back();
    Press("QuitButton");
    EXPECT_TRUE(Driver().GetEngine().QuitRequested());
    // The desktop never sends the game to the background from here.
    EXPECT_EQ(AppActivity::BackgroundRequests(), 0);
    EXPECT_EQ(Screen(), "startScreen");
}

TEST_F(ScreenFlowTest, WithoutAQuitPopupTheBackKeyMovesTheAppToTheBackground) {
    Launch();
    Relaunch([](nlohmann::json&) {});
    // The start screen as a phone build has it: no question, the app goes to the background.
    std::ifstream in(ScreenLoader::FileFor("startScreen"));
    nlohmann::json screen = nlohmann::json::parse(in);
    for (auto& e : screen["elements"]) {
        if (e.value("name", "") != "Canvas") continue;
        auto& kids = e["children"];
        for (auto it = kids.begin(); it != kids.end(); ++it)
            if (it->value("name", "") == "QuitPopup") {
                kids.erase(it);
                break;
            }
    }
    Driver().GetEngine().SetScreen(
        ScreenLoader::LoadText("startScreen", screen.dump(), "startScreen.json"));
    Frames(1);
    ASSERT_EQ(Driver().Find("QuitPopup"), nullptr);
    Back();
    EXPECT_EQ(AppActivity::BackgroundRequests(), 0);
    Frames(30);
    Back();
    EXPECT_EQ(AppActivity::BackgroundRequests(), 1);
    EXPECT_FALSE(Driver().GetEngine().QuitRequested());
}

TEST_F(ScreenFlowTest, InterstitialOnArrivalFromTheEighthLaunchAfterAGameVisit) {
    PrefKeys::NumerOfStarts.Set(6);
    PrefKeys::IsAmbientOn.Set(1);
    Launch();                               // the seventh launch
    CoinGift::getInstance().receiveGift();  // no gift popup on the game screen
    Frames(3);
    Press("StartButton");
    Frames(2);
    Press("PTDeucesWild");
    Frames(2);
    ASSERT_EQ(Screen(), "game");
    Press("MenuButton");
    Frames(2);
    ASSERT_EQ(Screen(), "modeSelection");
    EXPECT_FALSE(AdOverlayPresenter::Instance().IsShowing());

    Relaunch([](nlohmann::json&) {});  // the eighth
    Frames(3);
    Press("StartButton");
    Frames(2);
    EXPECT_FALSE(AdOverlayPresenter::Instance().IsShowing());  // not from the game screen yet
    Press("PTDeucesWild");
    Frames(2);
    // The game screen has its own interstitial rules; whatever they show is closed here.
    if (AdOverlayPresenter::Instance().IsShowing()) Press("AdOverlay/CloseButton");
    Frames(2);
    Press("MenuButton");
    Frames(2);
    ASSERT_EQ(Screen(), "modeSelection");
    EXPECT_TRUE(AdOverlayPresenter::Instance().IsShowing());
    const AudioSource* ambient = SoundManager::instance()->Source("ambient01");
    EXPECT_EQ(ambient->Volume(), 0.0f);  // quiet while the ad shows
    Press("AdOverlay/CloseButton");
    Frames(1);
    EXPECT_FALSE(AdOverlayPresenter::Instance().IsShowing());
    EXPECT_GT(ambient->Volume(), 0.0f);
    // Every later arrival in this run, also from the start screen.
    Back();
    Frames(2);
    Press("StartButton");
    Frames(2);
    EXPECT_TRUE(AdOverlayPresenter::Instance().IsShowing());
}

TEST_F(ScreenFlowTest, ModeButtonSetsThePaytableAndClearsItsBadge) {
    Launch();
    PrefKeys::ShowBadge("PTDeucesWild").Set(1);
    Back();
    Frames(1);
    Press("StartButton");
    Frames(2);
    EXPECT_TRUE(Visible("PTDeucesWild/Badge"));
    Press("PTDeucesWild");
    Frames(1);
    EXPECT_EQ(Screen(), "game");
    ASSERT_TRUE(GameRound::CurrentPaytable);
    EXPECT_EQ(PrefKeys::ShowBadge("PTDeucesWild").Get(), 0);
    EXPECT_EQ(Text("ModeName"), "DEUCES WILD");
}

// --- the gift and the shop ---

TEST_F(ScreenFlowTest, GiftIsReadyOnAFirstLaunchAndCollectingStartsFourHours) {
    Launch();
    EXPECT_EQ(Text("CollectCoinsButton/Text"), "COLLECT\n500 COINS");
    Press("CollectCoinsButton");
    ASSERT_TRUE(Visible("ShopPopup"));
    EXPECT_EQ(Text("ShopCollectButton/Text"), "COLLECT 500 COINS");
    Press("ShopCollectButton");
    EXPECT_EQ(GameRound::coins, 2500);
    EXPECT_EQ(PrefKeys::coins.Get(), "2500");
    EXPECT_EQ(Text("CashBar/CashText"), "$25.00");
    ASSERT_TRUE(Visible("ShopPopup/GotCoinsPopup"));
    EXPECT_EQ(Text("ShopPopup/GotCoinsPopup/Panel/CoinText"), "You just received 500 Coins.");
    EXPECT_EQ(Text("ShopCollectButton/Text"), "NEXT BONUS:\n4h 00m 00s");
    EXPECT_EQ(EventCount("BONUS_COLLECTED"), 1u);

    Clock::Advance(10s);
    Frames(1);
    EXPECT_EQ(CoinGift::getInstance().getRemainingSeconds(), 14390);
    EXPECT_EQ(Text("ShopCollectButton/Text"), "NEXT BONUS:\n3h 59m 50s");
    EXPECT_EQ(Text("CollectCoinsButton/Text"), "NEXT BONUS:\n3h 59m 50s");

    // One back key closes the coins-received popup alone; the next one the shop.
    Back();
    EXPECT_FALSE(Visible("ShopPopup/GotCoinsPopup"));
    EXPECT_TRUE(Visible("ShopPopup"));
    // Collecting again while the countdown runs changes nothing.
    Press("ShopCollectButton");
    EXPECT_EQ(GameRound::coins, 2500);
    Back();
    EXPECT_FALSE(Visible("ShopPopup"));
    EXPECT_EQ(Screen(), "modeSelection");
}

// Gifts are counted in coins; beside them the game says what the table's meters gain, in the
// units of the denomination in play, and the credit meter then rises by exactly that.
TEST_F(ScreenFlowTest, GiftsSayWhatTheyAddToTheTablesMeters) {
    Launch();
    Driver().LoadScreen("game");
    ASSERT_TRUE(Visible("BonusCoinsPopup"));
    EXPECT_EQ(Text("BonusCoinsPopup/Panel/Value"), "+$5.00 \u00b7 100 CREDITS");
    Press("BonusCoinsCollectButton");
    ASSERT_TRUE(Visible("ShopPopup"));
    EXPECT_EQ(Text("ShopPopup/Panel/GiftValue"), "+$5.00 \u00b7 100 CREDITS");
    EXPECT_EQ(Text("ShopPopup/Panel/VideoValue"), "+$0.50 \u00b7 10 CREDITS");
    EXPECT_EQ(Text("CreditsText"), "CREDIT 400");
    Press("ShopCollectButton");
    EXPECT_EQ(Text("ShopPopup/GotCoinsPopup/Panel/CoinText"), "You just received 500 Coins.");
    EXPECT_EQ(Text("ShopPopup/GotCoinsPopup/Panel/Value"), "+$5.00 \u00b7 100 CREDITS");
    EXPECT_EQ(Text("CreditsText"), "CREDIT 500");
    EXPECT_EQ(Text("CashText"), "CASH $25.00");

    Press("ShopPopup/GotCoinsPopup/Panel/CollectButton");
    Press("ShopCloseButton");
    Press("CreditsButton");
    Press("Credit5Button");  // a dollar a credit
    Press("BuyCoinsButton");
    EXPECT_EQ(Text("ShopPopup/Panel/GiftValue"), "+$5.00 \u00b7 5 CREDITS");
    EXPECT_EQ(Text("ShopPopup/Panel/VideoValue"), "+$0.50");
}

TEST_F(ScreenFlowTest, GiftNotificationOnlyWhileNotificationsAreOn) {
    SetDevice(RuntimePlatform::Android, "Pixel 8");
    Launch();
    PrefKeys::ShowNotifications.Set(0);
    Press("CollectCoinsButton");
    Press("ShopCollectButton");
    EXPECT_EQ(CoinGift::getInstance().getRemainingSeconds(), 14400);
    for (const auto& n : LocalNotificationService::Instance().Pending()) EXPECT_NE(n.id, 0);
}

TEST_F(ScreenFlowTest, FinishedVideosPayFiftyEachAndAnAbortedOnePaysNothing) {
    Launch();
    Frames(3);  // the rewarded video loads
    Press("FreeCoins");
    ASSERT_TRUE(Visible("ShopPopup"));
    for (int video = 1; video <= 2; ++video) {
        ASSERT_TRUE(Driver().Interactable("WatchVideoButton")) << video;
        Press("WatchVideoButton");
        Driver().Seconds(1.5);
        EXPECT_EQ(GameRound::coins, 2000 + 50 * video);
        EXPECT_EQ(Text("ShopPopup/GotCoinsPopup/Panel/CoinText"), "You just received 50 Coins.");
        EXPECT_FALSE(Visible("ActivityIndicator"));
        Press("ShopPopup/GotCoinsPopup/Panel/CollectButton");
        Frames(3);
    }
    EXPECT_EQ(PrefKeys::coins.Get(), "2100");
    EXPECT_EQ(EventCount("VIDEOS_INITIATED"), 2u);

    Relaunch(
        [](nlohmann::json& j) { j["desktop"]["adOverlay"]["abortRewardedAfterSeconds"] = 0.3; });
    Frames(3);
    Press("StartButton");
    Frames(3);
    Press("FreeCoins");
    Press("WatchVideoButton");
    Driver().Seconds(1.5);
    EXPECT_EQ(GameRound::coins, 2100);
    EXPECT_FALSE(Visible("ShopPopup/GotCoinsPopup"));
    EXPECT_FALSE(Visible("ActivityIndicator"));
    EXPECT_TRUE(Visible("ShopPopup"));
}

TEST_F(ScreenFlowTest, BusyIndicatorKeepsTheShopOpenUntilTheRequestIsGivenUp) {
    Launch([](nlohmann::json& j) { j["HLYConfiguration"]["Ads"] = false; });  // no ad answers
    Press("FreeCoins");
    EXPECT_FALSE(Driver().Interactable("WatchVideoButton"));
    auto* shop = Driver().Find("ShopPopup")->GetComponent<UIShopPopup>();
    shop->WatchVideoButtonPressed();
    Frames(1);
    ASSERT_TRUE(Visible("ActivityIndicator"));
    Back();
    EXPECT_TRUE(Visible("ShopPopup"));
    EXPECT_FALSE(Driver().Press("ShopCloseButton").ok);  // covered
    Driver().Seconds(31);
    EXPECT_FALSE(Visible("ActivityIndicator"));
    EXPECT_EQ(LogCount("VIDEO ABORTED"), 1u);
    Back();
    EXPECT_FALSE(Visible("ShopPopup"));
}

// --- ads on screen ---

// An interstitial on the mode selection screen takes the back key, as a full-screen ad on a
// phone does, and its end gives the music back however it ends.
TEST_F(ScreenFlowTest, AnInterstitialTakesTheBackKeyAndItsEndGivesTheMusicBack) {
    struct Case {
        const char* name;
        bool showFails;
        bool screenChanges;  // the screen under the ad is replaced while it is up
    };
    for (const Case& c : {Case{"closed", false, false}, Case{"screen changed", false, true},
                          Case{"failed show", true, false}}) {
        Relaunch([&](nlohmann::json& j) {
            j["desktop"]["adMediation"]["interstitial"]["showFailure"] = c.showFails;
        });
        if (Screen() == "modeSelection") Back();  // a first launch goes straight on
        ASSERT_EQ(Screen(), "startScreen") << c.name;
        PrefKeys::NumerOfStarts.Set(8);
        PrefKeys::fromGameScreen.Set(1);
        Frames(2);  // the interstitial loads
        Press("StartButton");
        Frames(2);
        ASSERT_EQ(Screen(), "modeSelection") << c.name;
        if (!c.showFails) {
            ASSERT_TRUE(AdOverlayPresenter::Instance().IsShowing()) << c.name;
            EXPECT_EQ(AmbientVolume(), 0.0f) << c.name;
            Back();
            Back();
            EXPECT_EQ(Screen(), "modeSelection") << c.name;
            EXPECT_TRUE(AdOverlayPresenter::Instance().IsShowing()) << c.name;
        }
        if (c.screenChanges) {
            Driver().LoadScreen("startScreen");
            EXPECT_EQ(AmbientVolume(), 0.0f) << c.name;  // the ad is still up
        }
        if (!c.showFails) Press("AdOverlay/CloseButton");
        Frames(2);
        EXPECT_FALSE(AdOverlayPresenter::Instance().IsShowing()) << c.name;
        EXPECT_GT(AmbientVolume(), 0.0f) << c.name;
        EXPECT_FALSE(HLY::ads.OnInterstitialAdClosedEvent.HasSubscribers()) << c.name;
        // The back key is the screen's again.
        Back();
        Frames(1);
        EXPECT_EQ(Screen(), "startScreen") << c.name;
    }
}

TEST_F(ScreenFlowTest, TheBackKeyDuringARewardedVideoLeavesTheShopAndTheRewardInPlace) {
    Launch();
    Frames(3);  // the rewarded video loads
    Press("FreeCoins");
    Press("WatchVideoButton");
    Frames(2);
    ASSERT_TRUE(AdOverlayPresenter::Instance().IsShowing());
    EXPECT_FALSE(Visible("ActivityIndicator"));  // the video opened: the shop could close now
    Back();
    Back();
    EXPECT_TRUE(Visible("ShopPopup"));
    EXPECT_EQ(Screen(), "modeSelection");
    Driver().Seconds(1.5);
    EXPECT_EQ(GameRound::coins, 2050);
    EXPECT_TRUE(Visible("ShopPopup/GotCoinsPopup"));
    EXPECT_GT(AmbientVolume(), 0.0f);
}

// A reward the network grants after the video has closed is paid when the shop has closed too,
// and when the player has left its screen: the cash shown follows.
TEST_F(ScreenFlowTest, ALateRewardIsPaidAfterTheShopAndItsScreenHaveGone) {
    Launch([](nlohmann::json& j) { j["desktop"]["adOverlay"]["abortRewardedAfterSeconds"] = 0.3; });
    CoinGift::getInstance().receiveGift();  // no gift popup on the game screen
    Frames(3);
    Press("FreeCoins");
    Press("WatchVideoButton");
    Driver().Seconds(1.5);  // the video ends early, with no reward yet
    EXPECT_GT(AmbientVolume(), 0.0f);
    Press("ShopCloseButton");
    ASSERT_FALSE(Visible("ShopPopup"));
    const int rewardSounds = Plays("win3");

    HLY::ads.OnUnskippableVideoAdClosed(true);  // the network's reward arrives
    EXPECT_EQ(GameRound::coins, 2050);
    EXPECT_EQ(PrefKeys::coins.Get(), "2050");
    EXPECT_EQ(Text("CashBar/CashText"), "$20.50");
    EXPECT_EQ(Plays("win3"), rewardSounds + 1);
    EXPECT_FALSE(Visible("ShopPopup"));

    Press("PTDeucesWild");
    Frames(2);
    ASSERT_EQ(Screen(), "game");
    HLY::ads.OnUnskippableVideoAdClosed(true);
    EXPECT_EQ(GameRound::coins, 2100);
    EXPECT_EQ(PrefKeys::coins.Get(), "2100");
    EXPECT_NE(Text("CashText").find("21.00"), std::string::npos) << Text("CashText");
}

// --- options ---

TEST_F(ScreenFlowTest, OptionsOpenQuietlyAndTheirTogglesFollowTheClickRules) {
    SetDevice(RuntimePlatform::Android, "Pixel 8");
    Launch();
    const auto pendingIds = [] {
        std::vector<int> ids;
        for (const auto& n : LocalNotificationService::Instance().Pending()) ids.push_back(n.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(pendingIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));  // scheduled on arrival

    Press("OptionsButton");
    ASSERT_TRUE(Visible("OptionsPopup"));
    EXPECT_FALSE(Visible("DebugToggle"));
    EXPECT_TRUE(Driver().Find("NotificationsToggle")->IsOn());
    Press("NotificationsToggle");  // off
    EXPECT_EQ(PrefKeys::ShowNotifications.Get(), 0);
    EXPECT_TRUE(pendingIds().empty());
    EXPECT_EQ(EventCount("NOTIFICATIONS_OPTIONS_OFF"), 1u);

    // Opened again with notifications off: nothing is scheduled or cancelled, no click plays.
    Press("OptionsCloseButton");
    CoinGift::getInstance().receiveGift();  // collected while notifications are off
    EXPECT_TRUE(pendingIds().empty());
    const std::size_t clicks = ClickVolumes().size();
    Press("OptionsButton");
    EXPECT_EQ(ClickVolumes().size(), clicks + 1);  // the options button's own click only
    EXPECT_TRUE(pendingIds().empty());
    EXPECT_FALSE(Driver().Find("NotificationsToggle")->IsOn());
    Press("NotificationsToggle");  // on again: the whole schedule and the gift's
    EXPECT_EQ(pendingIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Sound off: its click still sounds; sound on: its click comes first, at volume 0.
    Press("SoundToggle");
    EXPECT_EQ(PrefKeys::IsSoundOn.Get(), 0);
    EXPECT_GT(ClickVolumes().back(), 0.0f);
    Press("SoundToggle");
    EXPECT_EQ(PrefKeys::IsSoundOn.Get(), 1);
    EXPECT_EQ(ClickVolumes().back(), 0.0f);

    Press("TrainerToggle");
    EXPECT_EQ(PrefKeys::TrainerActive.Get(), 1);

    // The back key closes the popup and stays on the screen.
    Back();
    EXPECT_FALSE(Visible("OptionsPopup"));
    Frames(2);
    EXPECT_EQ(Screen(), "modeSelection");
}

TEST_F(ScreenFlowTest, FeedbackAndPagesOpenThroughTheUrlOpener) {
    Launch();
    Press("OptionsButton");
    Press("FeedbackButton");
    Press("PrivacyButton");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0],
              "mailto:feedback@example.com?subject=Deuces%20Wild%20Ferrow%20Feedback&body=");
    EXPECT_EQ(opened[1], "https://www.example.com/privacy");
    Press("GetMoreCoinsButton");
    EXPECT_FALSE(Visible("OptionsPopup"));
    EXPECT_TRUE(Visible("ShopPopup"));
}

TEST_F(ScreenFlowTest, ALinkNoBrowserCouldOpenSaysSoOnScreen) {
    Launch([](nlohmann::json& j) { j["online"]["socialPageUrl"] = "javascript:alert(1)"; });
    UrlOpener::SetLauncher([](const std::string&) { return false; });
    Press("OptionsButton");
    Press("PrivacyButton");
    Frames(1);
    ASSERT_TRUE(Visible("NotificationToast"));
    EXPECT_EQ(Text("NotificationToast/Title"), "LINK NOT OPENED");
    EXPECT_EQ(Text("NotificationToast/Text"),
              "No browser could open https://www.example.com/privacy");
    // A link refused before any browser is asked says why, after the first message's turn.
    Press("SocialPageButton");
    Driver().Seconds(NotificationToast::SECONDS + 0.1);
    ASSERT_TRUE(Visible("NotificationToast"));
    EXPECT_EQ(Text("NotificationToast/Text"),
              "This link cannot be opened (scheme \"javascript\" is not allowed (only http, "
              "https and mailto))");
    EXPECT_EQ(Screen(), "modeSelection");
}

// --- social login ---

TEST_F(ScreenFlowTest, SocialBonusIsPaidOncePerInstall) {
    Launch();
    Press("InviteButton");
    Driver().Seconds(2);
    EXPECT_EQ(GameRound::coins, 2500);
    EXPECT_EQ(Text("CashBar/CashText"), "$25.00");
    ASSERT_TRUE(Visible("GotCoinsPopupSocial"));
    EXPECT_EQ(Text("GotCoinsPopupSocial/Panel/CoinText"), "You just received 500 Coins.");
    EXPECT_EQ(Time::TimeScale(), 1.0f);  // the login dialog gave the game back
    EXPECT_EQ(LogCount("Stats report not sent: no stats host is configured"), 1u);
    // The screen's back key waits while the popup shows; the popup takes it.
    Back();
    EXPECT_FALSE(Visible("GotCoinsPopupSocial"));
    EXPECT_EQ(Screen(), "modeSelection");

    // Another install-lifetime login (a later run, logged out) pays nothing.
    Relaunch([](nlohmann::json&) {});
    Press("StartButton");
    Frames(2);
    Press("InviteButton");
    Driver().Seconds(2);
    EXPECT_EQ(GameRound::coins, 2500);
    EXPECT_FALSE(Visible("GotCoinsPopupSocial"));
}

TEST_F(ScreenFlowTest, LoginWithoutEmailPaysTheBonusButSendsNothing) {
    Launch([](nlohmann::json& j) { j["social"]["login"] = "noEmail"; });
    Press("InviteButton");
    Driver().Seconds(2);
    EXPECT_EQ(GameRound::coins, 2500);
    EXPECT_TRUE(SocialSdk::Instance().Asked().graphQueries.empty());
    EXPECT_EQ(LogCount("Stats report not sent"), 0u);
}

// --- game screen popups ---

TEST_F(ScreenFlowTest, ReviewPromptOpensTheStoreOnlyAfterTwoYes) {
    Launch();
    CoinGift::getInstance().receiveGift();  // no gift popup on the game screen
    Press("PTDeucesWild");
    Frames(2);
    ASSERT_EQ(Screen(), "game");
    Element& prompt = *Driver().Find("RateUsPopup");
    ShowGamePopup(prompt, {});
    Frames(1);
    EXPECT_EQ(Text("RateUsPopup/Panel/ButtonHolder/YesButton/Text"), "YES!");
    Frames(1);
    EXPECT_TRUE(Visible("RateUsPopup"));
    Press("RateUsPopup/Panel/ButtonHolder/YesButton");
    EXPECT_TRUE(Visible("TextBox2"));
    EXPECT_EQ(Text("RateUsPopup/Panel/ButtonHolder/NoButton/Text"), "NO, THANKS");
    EXPECT_TRUE(opened.empty());
    Press("RateUsPopup/Panel/ButtonHolder/YesButton");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://store.example.com/ios/deuces-wild-ferrow");
    EXPECT_FALSE(Visible("RateUsPopup"));
    EXPECT_EQ(EventCount("REVIEW_ENJOYING_YES"), 1u);

    // A no at the first step is tracked, a no at the second is not.
    ShowGamePopup(prompt, {});
    Frames(1);
    Press("RateUsPopup/Panel/ButtonHolder/NoButton");
    EXPECT_EQ(EventCount("REVIEW_ENJOYING_NOT_REALLY"), 1u);
    ShowGamePopup(prompt, {});
    Frames(1);
    Press("RateUsPopup/Panel/ButtonHolder/YesButton");
    Press("RateUsPopup/Panel/ButtonHolder/NoButton");
    EXPECT_EQ(EventCount("REVIEW_ENJOYING_NOT_REALLY"), 1u);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ScreenFlowTest, GiftAndNoCreditsPopupsOfTheGameScreenLeadToTheShop) {
    Launch();
    Press("PTDeucesWild");
    Frames(2);
    ASSERT_EQ(Screen(), "game");
    ASSERT_TRUE(Visible("BonusCoinsPopup"));  // the gift is ready
    Press("BonusCoinsCollectButton");
    EXPECT_FALSE(Visible("BonusCoinsPopup"));
    ASSERT_TRUE(Visible("ShopPopup"));
    Press("ShopCollectButton");
    EXPECT_EQ(GameRound::coins, 2500);
    EXPECT_EQ(Text("CashText"), "CASH $25.00");  // the game screen's cash follows
    Back();
    Back();
    EXPECT_FALSE(Visible("ShopPopup"));

    ShowGamePopup(*Driver().Find("NoCreditsPopup"), {});
    Frames(1);
    EXPECT_EQ(EventCount("NOT_ENOUGH_CREDITS_POPUP"), 1u);
    Press("NoCreditsGetCoinsButton");
    EXPECT_FALSE(Visible("NoCreditsPopup"));
    EXPECT_TRUE(Visible("ShopPopup"));
}

}  // namespace
}  // namespace vp
