/*
 * Starts the framework with varied configurations, devices and network states, then reads the
 * outcome from the static service objects, the stored start-up error and the log. A test usually
 * edits the default configuration, hands it to Start, advances frames where later work matters,
 * and checks which services came up. That state belongs to the process and start-up runs once in
 * it, so a loop with several starts calls FreshProcess before each. Device and network overrides
 * are set before the step that should see them.
 */
#include <gmock/gmock.h>

#include "Halyard/ArgumentException.h"
#include "Halyard/FrameworkFixture.h"
#include "Halyard/MissingValueInConfigurationException.h"
#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AnalyticsSdks.h"

namespace vp {
namespace {

using test::FrameworkTest;
using ::testing::HasSubstr;

using StartupTest = FrameworkTest;

TEST_F(StartupTest, PlatformIdFollowsRuntimeAndDeviceModel) {
    struct Case {
        RuntimePlatform runtime;
        const char* model;
        std::string_view expected;
    };
    // The Android rows differ only in the model text: "Amazon KFMAWI" gives Fire OS, while "amazon
    // fake tablet" and "Pixel 7" stay Android. An unsupported runtime falls back to the editor's
    // id.
    const Case cases[] = {
        {RuntimePlatform::Editor, "Desktop PC", CurrentPlatform::EDITOR},
        {RuntimePlatform::IPhonePlayer, "iPhone12,1", CurrentPlatform::IOS},
        {RuntimePlatform::Android, "Amazon KFMAWI", CurrentPlatform::FIREOS},
        // The test is case-sensitive: a lower-case maker name is a plain Android device.
        {RuntimePlatform::Android, "amazon fake tablet", CurrentPlatform::ANDROID},
        {RuntimePlatform::Android, "Pixel 7", CurrentPlatform::ANDROID},
        {RuntimePlatform::LinuxPlayer, "Desktop PC", CurrentPlatform::EDITOR},
    };
    for (const Case& c : cases) {
        SetDevice(c.runtime, c.model);
        EXPECT_EQ(CurrentPlatform::instance().platform(), c.expected) << c.model;
    }
    // Two rows use the model "Desktop PC", but only the Linux player may warn. A count of 2 would
    // mean that the real editor was reported as unsupported too.
    EXPECT_EQ(LogCount("warning: Unsupported platform: Desktop PC"), 1u);
}

TEST_F(StartupTest, PlatformStringsPerPlatformAndTheirErrors) {
    // A row holds the id, then the iOS, Android and Fire OS texts in that order.
    const PlatformStringConfiguration config{{{"storeURL", "ios-url", "android-url", "fire-url"}}};
    // The editor takes the iOS text.
    HLY::platformString.Init(config);
    EXPECT_EQ(HLY::platformString.GetString("storeURL"), "ios-url");
    SetDevice(RuntimePlatform::Android, "Pixel 7");
    // Init replaces the rows of the earlier call, so meeting storeURL again here is no duplicate.
    // Ids must be distinct within one configuration only.
    HLY::platformString.Init(config);
    EXPECT_EQ(HLY::platformString.GetString("storeURL"), "android-url");

    // No rows: Init succeeds and every look-up fails with the fixed message.
    HLY::platformString.Init({});
    // Caught by hand instead of with EXPECT_THROW because both the message and the parameter name
    // are checked. FAIL returns from the test, so a look-up that succeeds cannot pass unnoticed.
    try {
        HLY::platformString.GetString("storeURL");
        FAIL() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "stringID storeURL not found. Check PlatformStringConfiguration.");
        EXPECT_EQ(e.ParamName(), "stringID");
    }

    // A repeated id is a configuration error out of Init.
    const PlatformStringConfiguration twice{{{"a", "1", "1", "1"}, {"a", "2", "2", "2"}}};
    EXPECT_THROW(HLY::platformString.Init(twice), ArgumentException);
}

TEST_F(StartupTest, InitialisesTheServicesInOrderOnceAProcess) {
    // The element has to exist before Start, which finds it by name. In the editor it is marked
    // for destruction; the Fire OS test below expects the opposite.
    Element& services = Driver().GetEngine().Surviving().CreateChild(
        HLYConfiguration::FIRE_OS_GAME_SERVICES_OBJECT);
    Start(ConfigurationFile::Defaults());
    EXPECT_TRUE(HLYConfiguration::isInitialised);
    EXPECT_EQ(HLYConfiguration::StartupError(), "");
    EXPECT_EQ(HLY::platformString.GetString("storeURL"),
              "https://store.example.com/ios/deuces-wild-ferrow");
    EXPECT_TRUE(HLY::ads.IsInitialised());
    EXPECT_TRUE(HLY::notifications.IsInitialised());
    EXPECT_TRUE(HLY::analytics.IsInitialised());
    EXPECT_TRUE(GameStatsSdk::ObjectExists());
    EXPECT_TRUE(AttributionSdk::ObjectExists());
    EXPECT_NE(HLY::ads.configuration()->socialAdsHelperObject, nullptr);
    EXPECT_TRUE(services.IsDestroyPending());
    // The objects beside the start-up component.
    for (const char* name :
         {"HLY", "AdNetworkHelper", "AdMediationHelper", "FrameUpdater", "NotificationTracker",
          "DesktopPlatform", "SocialAdsHelper", "GameStats", "Attribution", "StoreProblemBanner"})
        EXPECT_NE(Driver().Find(name), nullptr) << name;
    EXPECT_EQ(LogCount("Platform is Editor"), 1u);
    // The mediation SDK was initialised with the editor's (iOS) rewarded-video id as app key.
    EXPECT_EQ(AdMediationSdk::Instance().initCalls, 1);
    // The editor has no ad ids of its own and takes the iOS ones, as it does with the platform
    // strings.
    EXPECT_EQ(HLY::ads.unskippableVideoAdID, "desktop-rewarded-ios");

    // The first screen loaded again: a second start-up component initialises nothing.
    Driver().GetEngine().Surviving().CreateChild("again").AddComponent<HLYConfiguration>(
        ConfigurationFile::Defaults());
    // Gives the second component frames to act in, so that the unchanged counts below mean it did
    // nothing and not that it had yet to run.
    Frames(2);
    EXPECT_EQ(AdMediationSdk::Instance().initCalls, 1);
    // The text leaves out the platform's name, so a second report for any platform would raise the
    // count.
    EXPECT_EQ(LogCount("Platform is"), 1u);
}

TEST_F(StartupTest, IsFireOsForcesTheIdEvenInTheEditorAndKeepsTheGameServices) {
    Element& services = Driver().GetEngine().Surviving().CreateChild(
        HLYConfiguration::FIRE_OS_GAME_SERVICES_OBJECT);
    // The lambda edits the JSON of the default configuration. Only the switch changes; the runtime
    // is still the editor, so the Fire OS id can come from nowhere else.
    Start(ConfigWith([](auto& j) { j["HLYConfiguration"]["isFireOS"] = true; }));
    EXPECT_EQ(CurrentPlatform::instance().platform(), CurrentPlatform::FIREOS);
    EXPECT_FALSE(services.IsDestroyPending());
    EXPECT_EQ(HLY::platformString.GetString("storeURL"),
              "https://store.example.com/fireos/deuces-wild-ferrow");
    EXPECT_EQ(HLY::ads.interstitialAdID, "desktop-interstitial-fireos");
    // The account's secrets never reach the log.
    Frames(20);
    // The defaults are read again to get the secrets. They equal those the start-up used, since
    // the lambda above touched nothing but isFireOS.
    const auto config = ConfigurationFile::Defaults();
    for (const std::string& secret :
         {config.ads->adNetworkSdkKey, config.ads->unskippableVideoAd.kindleFireID})
        EXPECT_EQ(LogText().find(secret), std::string::npos) << secret;
    EXPECT_EQ(LogCount("Ad network: "), 0u) << "the key is present and well formed";
}

// A switch that is on while its configuration is missing stops the start-up there: that
// service and the later ones stay uninitialised, and the error is in the log.
TEST_F(StartupTest, MissingConfigurationStopsTheLaterServices) {
    // The dropped section's name also begins the expected error. The four flags follow the
    // start-up order, so in each row they are true up to the stop and false from there on.
    struct Case {
        const char* drop;
        bool strings, ads, notifications, analytics;
    };
    // Without AdConfiguration the notifications stay down too, although their own settings are
    // intact: the start-up does not skip a failed step and carry on.
    const Case cases[] = {
        {"PlatformStringConfiguration", false, false, false, false},
        {"AdConfiguration", true, false, false, false},
        {"AnalyticsConfiguration", true, true, true, false},
    };
    for (const Case& c : cases) {
        // Without this the second case would find the framework already initialised, and Start
        // would leave the first case's results standing.
        FreshProcess();
        Start(ConfigWith([&](auto& j) { j.erase(c.drop); }));
        EXPECT_EQ(HLYConfiguration::StartupError(),
                  std::string(c.drop) + " not found beside HLYConfiguration");
        // Has answers false for an absent id, where GetString would throw and end the test in the
        // first case.
        EXPECT_EQ(HLY::platformString.Has("storeURL"), c.strings) << c.drop;
        EXPECT_EQ(HLY::ads.IsInitialised(), c.ads) << c.drop;
        EXPECT_EQ(HLY::notifications.IsInitialised(), c.notifications) << c.drop;
        EXPECT_EQ(HLY::analytics.IsInitialised(), c.analytics) << c.drop;
        EXPECT_EQ(LogCount(std::string("error: Framework start-up stopped: ") + c.drop), 1u);
        // The services that were not reached answer safely.
        EXPECT_FALSE(HLY::ads.IsInterstitialAdReady());
        EXPECT_NO_THROW(HLY::analytics.TrackEvent(AnalyticsEventCatalogue::HANDS_PLAYED));
    }
    // A switch that is off needs no configuration.
    FreshProcess();
    // The same section is missing as in the second case above, but with the switch off the
    // start-up passes the ads and reaches analytics, the last service.
    Start(ConfigWith([](auto& j) {
        j.erase("AdConfiguration");
        j["HLYConfiguration"]["Ads"] = false;
    }));
    EXPECT_EQ(HLYConfiguration::StartupError(), "");
    EXPECT_TRUE(HLY::analytics.IsInitialised());
}

TEST_F(StartupTest, RepeatedStringIdEndsTheStartUpAtThePlatformStrings) {
    Start(ConfigWith([](auto& j) {
        // Appending a copy of the first row repeats its id. The ads and analytics sections stay
        // valid, so their services are down only because the start-up ended earlier.
        auto& rows = j["PlatformStringConfiguration"]["stringData"];
        rows.push_back(rows[0]);
    }));
    EXPECT_THAT(HLYConfiguration::StartupError(), HasSubstr("same key"));
    EXPECT_FALSE(HLY::ads.IsInitialised());
    EXPECT_FALSE(HLY::analytics.IsInitialised());
}

// The checks made before the start-up (vpoker config, --config) find exactly where it stops
// and say it in the same words as its log line.
TEST_F(StartupTest, FindStopNamesTheStepAndTheErrorTheStartUpStopsWith) {
    using Step = StartupStop::Step;
    FrameworkConfiguration tokensTwice = ConfigurationFile::Defaults();
    // HANDS_PLAYED normally holds vp0002. Giving it vp0001 collides with another event's built-in
    // token, as this map has just one entry.
    tokensTwice.analytics->eventTokens = {{"HANDS_PLAYED", "vp0001"}};
    // The first case shows that the platform strings are on by default: an empty document names no
    // switch, yet their section is demanded.
    const struct {
        const char* name;
        FrameworkConfiguration configuration;
        Step step;
        const char* error;
    } cases[] = {
        {"no sections", ConfigurationFile::Parse("{}", "empty.json"), Step::PlatformStrings,
         "PlatformStringConfiguration not found beside HLYConfiguration"},
        {"an id twice", ConfigWith([](auto& j) {
             auto& rows = j["PlatformStringConfiguration"]["stringData"];
             rows.push_back(rows[0]);
         }),
         Step::PlatformStrings, "An item with the same key has already been added. Key: storeURL"},
        {"ads without theirs", ConfigWith([](auto& j) { j.erase("AdConfiguration"); }), Step::Ads,
         "AdConfiguration not found beside HLYConfiguration"},
        {"analytics without theirs", ConfigWith([](auto& j) { j.erase("AnalyticsConfiguration"); }),
         Step::Analytics, "AnalyticsConfiguration not found beside HLYConfiguration"},
        {"a token twice", tokensTwice, Step::EventTokens,
         "event tokens must be distinct in AnalyticsConfiguration"},
    };
    for (const auto& c : cases) {
        FreshProcess();
        const auto stop = HLYConfiguration::FindStop(c.configuration);
        // An assertion, since the lines below dereference the result.
        ASSERT_TRUE(stop.has_value()) << c.name;
        EXPECT_EQ(stop->step, c.step) << c.name;
        EXPECT_EQ(stop->message, c.error) << c.name;
        Start(c.configuration);
        EXPECT_EQ(HLYConfiguration::StartupError(), stop->message) << c.name;
        EXPECT_EQ(LogCount("error: " + HLYConfiguration::StopLine(stop->message)), 1u) << c.name;
        // The checks start nothing and leave the tokens as they were.
        EXPECT_EQ(AnalyticsEventCatalogue::HANDS_PLAYED, "vp0002") << c.name;
    }
    EXPECT_FALSE(HLYConfiguration::FindStop(ConfigurationFile::Defaults()).has_value());
}

TEST_F(StartupTest, AnOfflineStartRetriesTheAdsOnceWhenTheNetworkComesBack) {
    // Must come before Start, which records whether the network was there.
    Network::SetOverride(false);
    Start(ConfigurationFile::Defaults());
    EXPECT_TRUE(HLYConfiguration::startedWithoutInternetConnection);
    EXPECT_TRUE(HLY::ads.IsInitialised());  // initialised anyway; its loads fail
    for (int i = 0; i < 5; ++i) Frames(1);
    EXPECT_EQ(LogCount("INTERNET CONNECTION! RETRY INIT"), 0u);

    Network::SetOverride(true);
    Frames(1);
    EXPECT_EQ(LogCount("INTERNET CONNECTION! RETRY INIT"), 1u);
    // One call from the offline start and one from the retry.
    EXPECT_EQ(AdMediationSdk::Instance().initCalls, 2);
    EXPECT_FALSE(HLYConfiguration::startedWithoutInternetConnection);

    // Lost and found again: no second retry.
    Network::SetOverride(false);
    // A frame has to pass while offline, or the framework would never see the connection drop and
    // the return would prove nothing.
    Frames(1);
    Network::SetOverride(true);
    Frames(1);
    Frames(1);
    EXPECT_EQ(LogCount("INTERNET CONNECTION! RETRY INIT"), 1u);
    EXPECT_EQ(AdMediationSdk::Instance().initCalls, 2);
}

// Placed in the first screen, the start-up component starts the framework on a surviving
// object: the retry after an offline start still comes once the first screen is gone.
TEST_F(StartupTest, AStartUpComponentInAScreenKeepsItsRetryAcrossScreens) {
    Network::SetOverride(false);
    // The component is added before the engine receives the screen, and SetScreen alone completes
    // the start-up: the flag is checked with no frame in between.
    auto first = std::make_unique<Screen>("startScreen", "startScreen.json");
    first->Root().CreateChild("Framework").AddComponent<HLYConfiguration>(
        ConfigurationFile::Defaults());
    Driver().GetEngine().SetScreen(std::move(first));
    EXPECT_TRUE(HLYConfiguration::isInitialised);
    ASSERT_NE(Driver().Find("HLY"), nullptr);
    EXPECT_NE(Driver().Find("Framework"), nullptr) << "the screen's own object stays in it";
    Driver().GetEngine().SetScreen(std::make_unique<Screen>("modeSelection", "m.json"));
    // Still offline, these frames let the first screen go before the network returns. Only an
    // object outside it can then retry.
    Frames(2);
    Network::SetOverride(true);
    Frames(2);
    EXPECT_EQ(LogCount("INTERNET CONNECTION! RETRY INIT"), 1u);
    EXPECT_EQ(AdMediationSdk::Instance().initCalls, 2);
}

TEST_F(StartupTest, AnOfflineStartWithAdsOffRetriesNothing) {
    Network::SetOverride(false);
    Start(ConfigWith([](auto& j) { j["HLYConfiguration"]["Ads"] = false; }));
    Network::SetOverride(true);
    Frames(1);
    // The retry line is logged even with ads off; the count of SDK calls shows that nothing was
    // initialised.
    EXPECT_EQ(LogCount("INTERNET CONNECTION! RETRY INIT"), 1u);
    EXPECT_EQ(AdMediationSdk::Instance().initCalls, 0);
}

TEST(MissingValueInConfigurationExceptionTest, ThreeConstructors) {
    const MissingValueInConfigurationException plain;
    // Only a non-empty default message is required; its wording is left open.
    EXPECT_STRNE(plain.what(), "");
    const MissingValueInConfigurationException message("x not found in Y");
    EXPECT_STREQ(message.what(), "x not found in Y");
    const auto inner = std::make_exception_ptr(std::runtime_error("inner"));
    const MissingValueInConfigurationException nested("outer", inner);
    // Exception pointers are equal when they refer to the same exception object, so this checks
    // that the inner one is kept and not rebuilt.
    EXPECT_EQ(nested.InnerException(), inner);
}

}  // namespace
}  // namespace vp
