/*
 * Checks how the shared command-line options are parsed and what applying them does to the
 * process. Parsing fills a plain options value; applying it sets up the data directory,
 * preferences, log, culture and random generator, which are then read through static functions.
 * Because that state outlives a single test, the tests work in temporary directories and undo what
 * refers to their own locals. One test follows a detector warning through the log, and others
 * cover an unusable and a relative directory.
 */
#include "Halyard/PrefKeys.h"
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Halyard/FrameworkConfiguration.h"
#include "cards/CardCombinationCreator.h"
#include "cards/HandDetector.h"
#include "engine/Random.h"
#include "game/GameRound.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

// Parses a subcommand's command line the way main does.
CommonOptions Parse(std::vector<std::string> args) {
    CLI::App app;
    CommonOptions o;
    // The options are bound to o by reference and written when parse runs, so o has to be alive
    // until then and is returned afterwards.
    AddCommonOptions(*app.add_subcommand("script"), o);
    // The subcommand name goes in front before the reversal: {"--seed", "5"} becomes {"script",
    // "--seed", "5"} and then {"5", "--seed", "script"}.
    args.insert(args.begin(), "script");
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    app.parse(args);
    return o;
}

TEST(AppOptionsTest, ParsesSeedDataDirectoryAndConfiguration) {
    TempDir dir;
    const std::string config = (dir / "c.json").string();
    test::WriteFile(config, std::string(ConfigurationFile::ExampleText()));
    const CommonOptions o =
        Parse({"--seed", "18446744073709551615", "--data-dir", "/tmp/x", "--config", config});
    // This is 2^64 - 1, the largest seed. One more is in the list of refused values below, so too
    // large a number must be an error and not wrap to 0.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.configPath, config);
    // Read as the command line is read, and handed to the start-up as it was then.
    ASSERT_NE(o.configuration, nullptr);
    EXPECT_TRUE(o.configuration->ads.has_value());
    const CommonOptions none = Parse({});
    EXPECT_FALSE(none.seed.has_value());
    EXPECT_EQ(none.dataDir, "");
    EXPECT_EQ(none.configuration, nullptr);
    // A plain strtoull would take "-1", "+1" and " 1", so the parser has to be stricter and accept
    // digits alone.
    for (const char* bad : {"abc", "-1", "+1", "1.5", "", " 1", "18446744073709551616"}) {
        EXPECT_THROW(Parse({"--seed", bad}), CLI::ParseError) << bad;
    }
}

TEST(AppOptionsTest, StartsTheServicesInTheDataDirectory) {
    TempDir dir;
    // Must be set before the options are applied, as the culture is derived from it then:
    // de_DE.UTF-8 becomes de-DE.
    ScopedEnv lcAll("LC_ALL", "de_DE.UTF-8");
    CommonOptions o;
    o.seed = 42;
    o.dataDir = (dir / "data").string();
    ApplyCommonOptions(o);

    EXPECT_EQ(DataDirectory::Get(), dir / "data");
    EXPECT_EQ(Preferences::FilePath(), (dir / "data" / kStoreFileName).string());
    EXPECT_EQ(Log::FilePath(), (dir / "data" / kLogFileName).string());
    EXPECT_EQ(Culture::Name(), "de-DE");
    EXPECT_EQ(Random::CurrentSeed(), 42u);
    EXPECT_FALSE(ConfigurationFile::ActivePath().has_value());
    const int first = Random::Range(0, 1000000);

    // A second run with the same options sees the first run's writes and replays its draws.
    PrefKeys::coins.Set("1995");
    ApplyCommonOptions(o);
    EXPECT_EQ(PrefKeys::coins.Get(), "1995");
    // Applying the options seeds the generator with 42 again, so the first draw after it repeats.
    // Any draw added between the two calls and their Range would break this.
    EXPECT_EQ(Random::Range(0, 1000000), first);
    Log::OpenFile("");
    EXPECT_NE(test::ReadFile(dir / "data" / kLogFileName).find("run: seed 42, culture de-DE"),
              std::string::npos);
}

TEST(AppOptionsTest, TheGamesDetectorWarnsThroughTheLog) {
    // A row without a rule, reached by the detector of the game's round (the table's trainer
    // searches with it too): the warning is a line of the log (its file and its listeners),
    // and still on standard error.
    TempDir dir;
    CommonOptions o;
    o.dataDir = (dir / "data").string();
    ApplyCommonOptions(o);
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The listener writes to a local vector through a reference, while the log itself is static.
    // It has to be removed before the vector goes out of scope.
    Log::SetListener(
        [&lines](LogLevel level, std::string_view m) { lines.emplace_back(level, m); });
    Paytable p;
    p.rows.emplace_back(CreateCombinationByClassName("CCRoyalFlushWithDeuce"), 800, 0, 0, 0, 0);
    GameRound round;
    HandDetector& detector = round.Detector();
    // The detector is handed the address of a local paytable, which is withdrawn again below
    // before the paytable ends.
    detector.SetPaytable(&p);
    // Capturing starts after the setup, so the exact comparison of standard error sees just the
    // output of the evaluation.
    testing::internal::CaptureStderr();
    EXPECT_EQ(detector.GetCoinValueForHand({0, 14, 29, 31, 46}, 5), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    detector.SetPaytable(nullptr);
    Log::SetListener({});
    Log::OpenFile("");
    EXPECT_EQ(lines, (std::vector<std::pair<LogLevel, std::string>>{
                         {LogLevel::Warning, "Not jet implemented"}}));
    EXPECT_EQ(err, "warning: Not jet implemented\n");
    EXPECT_NE(test::ReadFile(dir / "data" / kLogFileName).find("warning: Not jet implemented"),
              std::string::npos);
}

TEST(AppOptionsTest, AnUnusableDataDirectoryLeavesTheRunInMemory) {
    TempDir dir;
    // A regular file stands where the directory should go. Creation then fails even for a user
    // whom file permissions would not stop.
    test::WriteFile(dir / "file", "x");
    CommonOptions o;
    o.dataDir = (dir / "file").string();
    testing::internal::CaptureStderr();
    ApplyCommonOptions(o);  // never throws
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Preferences::InMemory());
    EXPECT_EQ(Log::FilePath(), "");
    EXPECT_NE(err.find("cannot create the data directory"), std::string::npos);
    EXPECT_NE(err.find("in memory only"), std::string::npos);
    PrefKeys::coinsPerBet.Set(25);
    EXPECT_EQ(PrefKeys::coinsPerBet.Get(), 25);
}

TEST(AppOptionsTest, ARelativeDataDirectoryIsMadeAbsolute) {
    TempDir dir;
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.Path());
    CommonOptions o;
    o.dataDir = "rel";
    ApplyCommonOptions(o);
    // The working directory belongs to the whole process and is put back before the checks, so a
    // path still relative at this point would resolve to the wrong place.
    fs::current_path(cwd);
    // The temporary directory may be reached through a symbolic link, whereas the current
    // directory is reported resolved; canonical brings both to the same form.
    EXPECT_EQ(DataDirectory::Get(), fs::canonical(dir.Path()) / "rel");
    EXPECT_TRUE(fs::is_regular_file(dir / "rel" / kStoreFileName));
}

}  // namespace
}  // namespace vp
