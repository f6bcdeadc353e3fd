/*
 * Follows configuration from JSON text to the running framework. Most tests take the built-in
 * example, change it through the fixture's ConfigWith, which parses the result under the name
 * "test.json", or write a file into the test's own directory and hand it to Resolve. A refusal
 * arrives as MissingValueInConfigurationException, while a mere warning is counted in the
 * fixture's log file. Later tests pass a parsed configuration on to HLYConfiguration and look at
 * what the platform received, and the last one runs the program itself as a separate process.
 */
#include <gmock/gmock.h>

#include "Halyard/FrameworkFixture.h"
#include "Halyard/MissingValueInConfigurationException.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "services/PlatformStartup.h"
#include "services/Services.h"

namespace vp {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

using ConfigurationFileTest = test::FrameworkTest;

TEST_F(ConfigurationFileTest, TheBuiltInExampleIsCompleteAndWorks) {
    const FrameworkConfiguration c = ConfigurationFile::Defaults();
    EXPECT_TRUE(c.switches.Ads && c.switches.Notifications && c.switches.Analytics);
    EXPECT_FALSE(c.switches.isFireOS);
    // Must be an ASSERT: the lines below read through these sections with ->, so a missing one has
    // to end the test here.
    ASSERT_TRUE(c.platformStrings && c.ads && c.analytics);
    EXPECT_EQ(c.platformStrings->stringData.at(0).id, "storeURL");
    EXPECT_EQ(c.analytics->serviceProvider, AnalyticsProvider::ServiceProvider::Attribution);
    EXPECT_EQ(c.analytics->eventTokens.size(), 23u);
    // Every section of the example carries its comment.
    const json j = json::parse(ConfigurationFile::ExampleText());
    // A section that is missing altogether fails as well, because at() throws on an absent key.
    for (const char* section : {"HLYConfiguration", "PlatformStringConfiguration",
                                "AdConfiguration", "AnalyticsConfiguration", "desktop"})
        EXPECT_TRUE(j.at(section).contains("_comment")) << section;
    // No warnings about unknown keys in our own example.
    EXPECT_EQ(LogCount("unknown key"), 0u);
}

TEST_F(ConfigurationFileTest, WrongValuesNameTheKeyAndTheSection) {
    struct Case {
        // Edits the parsed example before it is turned back into text, so a case states only what
        // differs from a valid configuration.
        std::function<void(json&)> change;
        // Only has to occur within the exception's text, which lets the later cases give just the
        // key and its section path.
        const char* message;
    };
    // The token cases fail for different reasons. "TOOLONG1" breaks the form rule with eight
    // characters and capitals. "vp0001" has the right form and gets as far as the check for
    // duplicates. "abcdef" is well formed too, so there it is the event name HANDS_DEALT that is
    // refused. Section paths use dots for nested objects and an index for list entries, as in
    // stringData[0].
    const Case cases[] = {
        {[](json& j) { j["HLYConfiguration"]["Ads"] = "yes"; },
         "Ads not found in HLYConfiguration (test.json: expected true or false, found a text)"},
        {[](json& j) { j["AdConfiguration"]["intersitialAd"]["iOSID"] = 5; },
         "iOSID not found in AdConfiguration.intersitialAd (test.json: expected a text, found a "
         "number)"},
        {[](json& j) { j["AnalyticsConfiguration"]["serviceProvider"] = "Mixed"; },
         "serviceProvider not found in AnalyticsConfiguration (test.json: expected EngineStats, "
         "GameStats, Attribution or Debug, found \"Mixed\")"},
        {[](json& j) { j["AnalyticsConfiguration"]["eventTokens"]["HANDS_PLAYED"] = "TOOLONG1"; },
         "HANDS_PLAYED not found in AnalyticsConfiguration.eventTokens (test.json: a token is six "
         "lower-case letters or digits)"},
        {[](json& j) { j["AnalyticsConfiguration"]["eventTokens"]["HANDS_PLAYED"] = "vp0001"; },
         "token \"vp0001\" is used by another event too"},
        {[](json& j) { j["AnalyticsConfiguration"]["eventTokens"]["HANDS_DEALT"] = "abcdef"; },
         "HANDS_DEALT not found in AnalyticsConfiguration.eventTokens (test.json: no such "
         "analytics event)"},
        {[](json& j) { j["PlatformStringConfiguration"]["stringData"][0]["id"] = false; },
         "id not found in PlatformStringConfiguration.stringData[0]"},
        {[](json& j) { j["desktop"]["runtimePlatform"] = "Amiga"; },
         "runtimePlatform not found in desktop"},
        {[](json& j) { j["desktop"]["adMediation"]["rewarded"]["videoSeconds"] = -3; },
         "videoSeconds not found in desktop.adMediation.rewarded"},
        {[](json& j) { j = json::array(); },
         "configuration not found in test.json (expected an object"},
    };
    // ConfigWith parses the example anew on each call, so no change carries over into the next
    // case.
    for (const Case& c : cases) {
        try {
            ConfigWith(c.change);
            // Reached only when the broken configuration was accepted. It records the failure
            // without ending the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const MissingValueInConfigurationException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// A file that was asked for is used or refused, never replaced by the built-in configuration.
TEST_F(ConfigurationFileTest, AFileThatCannotBeUsedIsRefusedAndOnlyNoFileGivesTheDefaults) {
    const auto bad = Dir() / "bad.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Resolve opens it.
    std::ofstream(bad) << "{ \"HLYConfiguration\": ";
    // One byte over the cap. Spaces alone are not JSON either, so the message expected below shows
    // that the size is judged before the text is parsed.
    std::ofstream(Dir() / "huge.json") << std::string(kMaxConfigurationFileBytes + 1, ' ');
    const struct {
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {bad, "configuration not found in " + bad.string() + " (not JSON"},
        {Dir() / "none.json", "(the file cannot be read: it does not exist)"},
        {Dir(), "(the file cannot be read: it is a directory)"},
        {Dir() / "huge.json", "(it is larger than 1 MB, not a configuration file)"},
        // A device is read no further than the cap.
        {"/dev/zero", "(it is larger than 1 MB, not a configuration file)"},
    };
    for (const auto& c : cases) {
        try {
            ConfigurationFile::Resolve(c.file);
            ADD_FAILURE() << "accepted " << c.file;
        } catch (const MissingValueInConfigurationException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // No file at all: the defaults, quietly.
    EXPECT_TRUE(ConfigurationFile::Resolve(std::nullopt).ads.has_value());
    // Covers the refusals above as well: Resolve reports them by throwing and logs no error
    // itself. The check has to stay ahead of the start-up below, which does log one.
    EXPECT_EQ(LogCount("error:"), 0u);

    // The start-up given such a file stops before its first step, with the reason in the log.
    ConfigurationFile::SetActivePath(bad);
    Framework::Start();
    // The flag is true even though the start-up stopped, so it does not tell success from failure.
    // That is what StartupError and the uninitialised ads show.
    EXPECT_TRUE(HLYConfiguration::isInitialised);
    EXPECT_THAT(HLYConfiguration::StartupError(), HasSubstr("(not JSON"));
    EXPECT_FALSE(HLY::ads.IsInitialised());
    EXPECT_EQ(
        LogCount("error: Framework start-up stopped: configuration not found in " + bad.string()),
        1u);
    // Leaves no active path behind, so bad.json is no longer the chosen file when the test ends.
    ConfigurationFile::SetActivePath(std::nullopt);
}

TEST_F(ConfigurationFileTest, AGoodFileIsReadAndUnknownKeysWarn) {
    const auto file = Dir() / "mine.json";
    json j = json::parse(ConfigurationFile::ExampleText());
    // The provider may be given as a number instead of a name: 1 yields GameStats, the second of
    // EngineStats, GameStats, Attribution and Debug when counting from 0.
    j["AnalyticsConfiguration"]["serviceProvider"] = 1;
    j["AdConfiguration"]["intersitialAd"]["iOSID"] = "mine";
    // An extra key beside the valid "Ads". It costs one warning, and the rest of the file is still
    // used.
    j["HLYConfiguration"]["Adds"] = true;
    std::ofstream(file) << j.dump();
    const FrameworkConfiguration c = ConfigurationFile::Resolve(file);
    EXPECT_EQ(c.analytics->serviceProvider, AnalyticsProvider::ServiceProvider::GameStats);
    EXPECT_EQ(c.ads->intersitialAd.iOSID, "mine");
    EXPECT_EQ(LogCount("unknown key \"Adds\" in HLYConfiguration"), 1u);
}

TEST_F(ConfigurationFileTest, SecretsMayComeFromTheEnvironment) {
    ::setenv("VPOKER_AD_NETWORK_SDK_KEY", "from-env", 1);
    // The variable is read while Resolve runs, so it can be unset before the check: the returned
    // configuration already holds the value in place of the built-in key.
    const FrameworkConfiguration c = ConfigurationFile::Resolve(std::nullopt);
    ::unsetenv("VPOKER_AD_NETWORK_SDK_KEY");
    EXPECT_EQ(c.ads->adNetworkSdkKey, "from-env");
}

TEST_F(ConfigurationFileTest, DesktopSettingsChooseTheDeviceAndTheAdAnswers) {
    // SetUp has overridden the device with the editor and "Desktop PC". Both overrides are cleared
    // so that the device comes from the desktop section.
    PlatformInfo::SetPlatformOverride(std::nullopt);
    PlatformInfo::SetDeviceModelOverride(std::nullopt);
    HLYConfiguration h;
    h.UseConfiguration(ConfigWith([](json& j) {
        j["desktop"]["runtimePlatform"] = "Android";
        j["desktop"]["deviceModel"] = "Amazon KFTRWI";
        j["desktop"]["adNetwork"]["rewarded"]["rewardAfterClose"] = true;
    }));
    // Android together with an Amazon model is decided as Fire OS, so both settings must have
    // arrived.
    EXPECT_EQ(CurrentPlatform::instance().platform(), CurrentPlatform::FIREOS);
}

// The platform's sections go to whatever platform the run wired, whole; the start-up itself
// sets no stand-in.
struct RecordingPlatform final : services::PlatformStartup {
    // Stores copies, which stay readable after the call, and counts the calls so that a repeated
    // hand-over would be noticed.
    void Configure(const StandInSettings& d, const SocialStandInOptions& s) override {
        desktop = d;
        social = s;
        ++configured;
    }
    void CreateSupportObjects(Engine&, Element&) override {}
    void CreateGameStats(const std::string&, const std::string&) override {}
    void CreateAttribution() override {}
    void NameTokensWith(NameOfToken) override {}
    StandInSettings desktop;
    SocialStandInOptions social;
    int configured = 0;
};

TEST_F(ConfigurationFileTest, ThePlatformsSectionsGoToThePlatformOfTheRun) {
    // Has to precede UseConfiguration, which hands the sections to the platform registered at that
    // moment.
    services::Provide<services::PlatformStartup, RecordingPlatform>(EngineContext::Current());
    HLYConfiguration h;
    h.UseConfiguration(ConfigWith([](json& j) {
        j["desktop"]["adNetwork"]["rewarded"]["loadSeconds"] = 7;
        j["desktop"]["desktopNotifications"] = false;
        j["social"]["login"] = "cancel";
    }));
    const auto& platform = EngineContext::Current().Get<RecordingPlatform>();
    EXPECT_EQ(platform.configured, 1);
    EXPECT_FLOAT_EQ(platform.desktop.adNetworkRewarded.loadSeconds, 7.0f);
    EXPECT_FALSE(platform.desktop.desktopNotifications);
    EXPECT_EQ(platform.social.login, SocialLoginOutcome::Cancel);
    EXPECT_FLOAT_EQ(AdNetworkSdk::Instance().rewardedOptions.loadSeconds,
                    AdStandInOptions{}.loadSeconds);
}

}  // namespace
}  // namespace vp

#include "support/RunCommand.h"

namespace vp {
namespace {

TEST(ConfigCommandTest, PrintsTheExampleAndChecksAFile) {
    const auto example = test::RunCommand(test::Vpoker() + " config --example");
    EXPECT_EQ(example.status, 0);
    // Compared as parsed JSON, so spacing and key order do not matter.
    EXPECT_EQ(nlohmann::json::parse(example.out),
              nlohmann::json::parse(ConfigurationFile::ExampleText()));

    const auto summary = test::RunCommand(test::Vpoker() + " config --json");
    ASSERT_EQ(summary.status, 0);
    const auto j = nlohmann::json::parse(summary.out);
    EXPECT_EQ(j["analytics"]["serviceProvider"], "Attribution");
    // Secrets are only said to be set.
    EXPECT_EQ(j["ads"]["adNetworkSdkKey"], "(set)");
    // Searches the whole output, so the key may not turn up under some other field either.
    EXPECT_EQ(summary.out.find(ConfigurationFile::Defaults().ads->adNetworkSdkKey),
              std::string::npos);

    // The redirection brings the error stream into the captured output, where the message is
    // looked for.
    const auto bad = test::RunCommand(test::Vpoker() + " config --config /nonexistent/x.json 2>&1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("configuration not found in /nonexistent/x.json"), std::string::npos);
}

}  // namespace
}  // namespace vp
