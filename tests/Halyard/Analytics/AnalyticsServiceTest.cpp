/*
 * Checks what HLY::analytics sends for each configured provider and how it treats values, empty
 * ids and a bad configuration. A test starts the framework with a provider, tracks events and
 * reads them back as JSON through Events, or counts notices in the log. Events and log lines add
 * up over several FreshProcess calls within one test, which the loops over devices and providers
 * rely on.
 */
#include <gmock/gmock.h>

#include "Halyard/Analytics/AnalyticsHandlers.h"
#include "Halyard/ArgumentException.h"
#include "Halyard/FrameworkFixture.h"

namespace vp {
namespace {

using A = AnalyticsHandlerAttribution;
using SP = AnalyticsProvider::ServiceProvider;
using nlohmann::json;

class AnalyticsServiceTest : public test::FrameworkTest {
  protected:
    // Starts the framework with the built-in configuration and this provider.
    void StartWith(const char* provider) {
        Start(ConfigWith(
            [&](json& j) { j["AnalyticsConfiguration"]["serviceProvider"] = provider; }));
        // A provider that the configuration refuses shows up here, rather than later as missing
        // events.
        ASSERT_EQ(HLYConfiguration::StartupError(), "");
    }
};

TEST_F(AnalyticsServiceTest, AttributionWritesOneJsonLinePerEventWithTheOsOfThePlatform) {
    const std::pair<RuntimePlatform, const char*> devices[] = {
        {RuntimePlatform::Android, "Pixel 7"},
        {RuntimePlatform::Android, "Amazon KFMAWI"},
        {RuntimePlatform::IPhonePlayer, "iPhone12,1"},
        {RuntimePlatform::Editor, "Desktop PC"},
    };
    for (const auto& [runtime, model] : devices) {
        FreshProcess();
        SetDevice(runtime, model);
        StartWith("Attribution");
        HLY::analytics.TrackEvent(A::HANDS_PLAYED);
    }
    const auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    // There are three names for four devices: index 3 is the editor, which sends no os, so the
    // loop must not read the array for it.
    const char* os[] = {"android", "amazon", "ios"};
    for (std::size_t i = 0; i < 4; ++i) {
        const json& e = events[i];
        EXPECT_EQ(e["provider"], "attribution");
        EXPECT_EQ(e["event"], "vp0002");
        EXPECT_EQ(e["name"], "HANDS_PLAYED");
        EXPECT_TRUE(e["time"].is_string());
        EXPECT_FALSE(e.contains("value"));
        if (i < 3) {
            EXPECT_EQ(e["params"], (json{{"os", os[i]}}));
        } else {
            EXPECT_EQ(e["params"], json::object()) << "no os parameter in the editor";
        }
    }
}

TEST_F(AnalyticsServiceTest, AttributionDropsValuesWithANotice) {
    StartWith("Attribution");
    HLY::analytics.TrackEvent(A::BONUS_COLLECTED, 7);
    HLY::analytics.TrackEvent(A::BONUS_COLLECTED, 2.5f);
    const auto events = Events();
    // The value is dropped but the event is still sent, once for the int form and once for the
    // float form, with one notice each.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].contains("value"));
    EXPECT_EQ(events[1]["name"], "BONUS_COLLECTED");
    EXPECT_EQ(LogCount("cannot track an event with a value"), 2u);
}

TEST_F(AnalyticsServiceTest, GameStatsSendsDesignEventsWithTheirValueAsAFloat) {
    StartWith("GameStats");
    HLY::analytics.TrackEvent(A::DOUBLE_HANDS_PLAYED);
    HLY::analytics.TrackEvent(A::DOUBLE_HANDS_PLAYED, 7);
    HLY::analytics.TrackEvent(A::DOUBLE_HANDS_PLAYED, 0.25f);
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["provider"], "gameStats");
    EXPECT_EQ(events[0]["name"], "DOUBLE_HANDS_PLAYED");
    EXPECT_FALSE(events[0].contains("value"));
    // The type is checked separately because the JSON library compares 7 and 7.0 as equal, so the
    // next check alone would also accept an integer.
    EXPECT_TRUE(events[1]["value"].is_number_float());
    EXPECT_EQ(events[1]["value"], 7.0);
    EXPECT_EQ(events[2]["value"], 0.25);
}

TEST_F(AnalyticsServiceTest, SilentProvidersSendNothingButStillRefuseAnEmptyId) {
    for (const char* provider : {"Debug", "EngineStats"}) {
        FreshProcess();
        StartWith(provider);
        HLY::analytics.TrackEvent(A::HANDS_PLAYED);
        HLY::analytics.TrackEvent(A::HANDS_PLAYED, 3);
        // The id is checked even where nothing is sent, so a wrong call fails alike with each
        // provider.
        try {
            HLY::analytics.TrackEvent("");
            ADD_FAILURE() << provider;
        } catch (const ArgumentException& e) {
            EXPECT_STREQ(e.what(), "eventID must not be an empty string");
            EXPECT_EQ(e.ParamName(), "eventID");
        }
    }
    // Covers both providers, since events would have been kept across the restart.
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsServiceTest, EmptyIdIsRefusedInEveryFormAndBeforeInit) {
    // Runs before the start on purpose: the id check does not wait for initialisation.
    EXPECT_THROW(HLY::analytics.TrackEvent(""), ArgumentException);
    StartWith("Attribution");
    EXPECT_THROW(HLY::analytics.TrackEvent("", 1), ArgumentException);
    EXPECT_THROW(HLY::analytics.TrackEvent("", 1.0f), ArgumentException);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsServiceTest, AProviderOutsideTheFourIsAConfigurationError) {
    Start(ConfigWith([](json& j) { j["AnalyticsConfiguration"]["serviceProvider"] = 9; }));
    // The rejected value is quoted in the startup error, which makes the faulty entry easy to
    // find.
    EXPECT_THAT(HLYConfiguration::StartupError(), ::testing::HasSubstr("'9'"));
    EXPECT_FALSE(HLY::analytics.IsInitialised());
    // After a failed start, tracking with a valid id is silently ignored, so the game can run on
    // without analytics.
    EXPECT_NO_THROW(HLY::analytics.TrackEvent(A::HANDS_PLAYED));
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsServiceTest, ConfiguredTokensAreTheEventIds) {
    Start(ConfigWith(
        [](json& j) { j["AnalyticsConfiguration"]["eventTokens"]["HANDS_PLAYED"] = "ab12cd"; }));
    // The start writes the configured token into the constant, so callers keep using
    // A::HANDS_PLAYED. Only the sent id changes; the readable name stays the same.
    EXPECT_EQ(A::HANDS_PLAYED, "ab12cd");
    HLY::analytics.TrackEvent(A::HANDS_PLAYED);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "ab12cd");
    EXPECT_EQ(events[0]["name"], "HANDS_PLAYED");
}

}  // namespace
}  // namespace vp
