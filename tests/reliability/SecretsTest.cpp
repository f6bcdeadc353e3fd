// The secrets a player's configuration holds (the stats signing key, the analytics keys, the
// ad account's key and unit ids) are used, never shown: the real program plays with them and
// nothing it leaves behind holds one (the log, the events file, the store and every other file
// of its data directory, what it prints, a screenshot, and what a crashing run prints).
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Halyard/FrameworkConfiguration.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

// Distinctive values, each in the form its setting wants.
const std::string kSigningKey = "Sk3yS3cr3t";
const std::string kGameStatsSecret = "gsSecretKey0000000000000000000000000000001";
const std::string kGameStatsGame = "gsGameKey00000000000000000000000000000001";
const std::string kAdNetworkKey = std::string(80, 'Q') + "adKey1";  // 86 characters
const std::string kUnitId = "SecretUnitId";

class Secrets : public ::testing::Test {
  protected:
    void SetUp() override {
        nlohmann::json config = nlohmann::json::parse(ConfigurationFile::ExampleText());
        auto& ads = config["AdConfiguration"];
        ads["adNetworkSdkKey"] = kAdNetworkKey;
        for (const char* kind : {"intersitialAd", "unskippableVideoAd"})
            for (const char* id : {"iOSID", "androidID", "kindleFireID"})
                ads[kind][id] = kUnitId + kind + id;
        auto& analytics = config["AnalyticsConfiguration"];
        analytics["serviceProvider"] = "GameStats";
        analytics["gameStatsKeys"]["gameKey"] = kGameStatsGame;
        analytics["gameStatsKeys"]["secretKey"] = kGameStatsSecret;
        // The signing key in the file; the server is the test's own.
        config["online"]["statsHost"] = server_.Base();
        config["online"]["allowPlainHttpToLoopback"] = true;
        config["online"]["statsSigningKey"] = kSigningKey;
        test::WriteFile(dir_.Path() / "config.json", config.dump(2));
        // The Fire OS run uses the ad network's key; the other the mediation's unit ids.
        config["HLYConfiguration"]["isFireOS"] = true;
        test::WriteFile(dir_.Path() / "config-fireos.json", config.dump(2));
        test::WriteFile(dir_.Path() / "rounds.json", R"([
            {"screen": "game"}, {"frames": 5}, {"press": "BonusCoinsCloseButton"}, {"frames": 2},
            {"press": "DealButton"}, {"wait": 0.6}, {"touch": "Card1"}, {"release": true},
            {"press": "DealButton"}, {"wait": 1.0},
            {"press": "BuyCoinsButton"}, {"frames": 3}, {"press": "ShopCloseButton"},
            {"press": "OptionsButton"}, {"frames": 3}, {"press": "OptionsCloseButton"},
            {"press": "DealButton"}, {"wait": 0.6}, {"press": "DealButton"}, {"wait": 1.0}
        ])");
    }

    static std::string Environment() { return "SDL_AUDIODRIVER=dummy "; }

    // The secrets found in this text, by name.
    static std::string Leaks(const std::string& text) {
        std::string found;
        const std::pair<const char*, std::string> secrets[] = {
            {"stats signing key", kSigningKey},
            {"analytics secret key", kGameStatsSecret},
            {"analytics game key", kGameStatsGame},
            {"ad network key", kAdNetworkKey},
            {"ad unit id", kUnitId},
        };
        for (const auto& [name, value] : secrets)
            if (text.find(value) != std::string::npos) found += std::string(name) + "; ";
        return found;
    }

    // Every file under dir, each checked whole, bytes as they are.
    // A shell loop that waits (two minutes at most) until the run has made its store, so a
    // slow build is crashed while it plays, not before it has written anything.
    static std::string WaitForStore(const fs::path& data) {
        return "for i in $(seq 1200); do [ -e '" + (data / "prefs.sqlite").string() +
               "' ] && break; sleep 0.1; done; ";
    }

    void ExpectNoLeaksIn(const fs::path& dir, const char* run) {
        int files = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename() == "config.json" ||
                e.path().filename() == "config-fireos.json")
                continue;
            ++files;
            EXPECT_EQ(Leaks(test::ReadFile(e.path())), "") << run << ": " << e.path();
        }
        EXPECT_GT(files, 2) << run;
    }

    test::TempDir dir_;
    test::LoopbackHttpServer server_;
};

TEST_F(Secrets, NeverReachTheLogTheEventsFileTheStoreOrWhatIsPrinted) {
    for (const char* config : {"config.json", "config-fireos.json"}) {
        const fs::path data = dir_.Path() / (std::string("data-") + config);
        const test::CommandResult r = test::RunCommand(
            Environment() + test::Vpoker() + " script '" + (dir_.Path() / "rounds.json").string() +
            "' --seed 3 --json --config '" + (dir_.Path() / config).string() + "' --data-dir '" +
            data.string() + "' 2>&1");
        EXPECT_EQ(Leaks(r.out), "") << config;
        const auto report = nlohmann::json::parse(r.out.substr(r.out.find("{\n")), nullptr, false);
        EXPECT_TRUE(report.is_object() && report["ok"].get<bool>()) << r.out.substr(0, 3000);
        // The secrets were in use: analytics wrote its events with them.
        EXPECT_NE(test::ReadFile(data / "events.jsonl").find("gameStats"), std::string::npos)
            << config;
        ExpectNoLeaksIn(data, config);
    }
}

TEST_F(Secrets, NeverLeaveASocialLoginAndItsSignedReport) {
    // The new player's way: the gift, a video, the social login with its bonus and report, a
    // visit to the table.
    const fs::path data = dir_.Path() / "data-social";
    const test::CommandResult r = test::RunCommand(
        Environment() + test::Vpoker() + " script '" + VPOKER_TEST_DATA +
        "/scripts/new_player.json' --seed 5 --config '" + (dir_.Path() / "config.json").string() +
        "' --data-dir '" + data.string() + "' 2>&1");
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 4000);
    EXPECT_EQ(Leaks(r.out), "");
    ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(5)));
    // The report was signed with the key, and carries only its digest.
    const std::string target = server_.Targets().front();
    EXPECT_NE(target.find("&sig="), std::string::npos) << target;
    EXPECT_EQ(Leaks(target), "") << target;
    ExpectNoLeaksIn(data, "social login");
}

TEST_F(Secrets, NeverReachAScreenshot) {
    const fs::path shot = dir_.Path() / "shot" / "table.png";
    fs::create_directories(shot.parent_path());
    test::WriteFile(dir_.Path() / "table.json", R"([{"screen": "game"}, {"frames": 5}])");
    const test::CommandResult r =
        test::RunCommand(Environment() + test::Vpoker() + " screenshot --out '" + shot.string() +
                         "' --script '" + (dir_.Path() / "table.json").string() + "' --config '" +
                         (dir_.Path() / "config.json").string() + "' --data-dir '" +
                         (dir_.Path() / "shot").string() + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Leaks(r.out), "");
    EXPECT_GT(fs::file_size(shot), 1000u);
    ExpectNoLeaksIn(dir_.Path() / "shot", "screenshot");
}

TEST_F(Secrets, NeverReachWhatACrashingRunPrints) {
    // Hours of game time: the headless run takes a while over them.
    nlohmann::json steps = nlohmann::json::array({{{"screen", "game"}}, {{"press", "DealButton"}}});
    for (int i = 0; i < 50; ++i) steps.push_back({{"wait", 3600}});
    test::WriteFile(dir_.Path() / "long.json", steps.dump());
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS}) {
        const fs::path data = dir_.Path() / ("crash-" + std::to_string(signal));
        const fs::path err = dir_.Path() / ("crash-" + std::to_string(signal) + ".err");
        // The run is crashed from outside while it plays (the shell's exec keeps its process).
        const std::string command = "( " + Environment() + "exec " + test::Vpoker() + " script '" +
                                    (dir_.Path() / "long.json").string() + "' --config '" +
                                    (dir_.Path() / "config.json").string() + "' --data-dir '" +
                                    data.string() + "' > '" + err.string() + "' 2>&1 & pid=$!; " +
                                    WaitForStore(data) + "sleep 1.5; kill -" +
                                    std::to_string(signal) + " $pid; wait $pid; echo $? )";
        const test::CommandResult r = test::RunCommand(command);
        // Killed by the signal, or ended by the sanitizers' report of it.
        EXPECT_NE(std::stoi(r.out), 0) << r.out << test::ReadFile(err);
        EXPECT_EQ(Leaks(test::ReadFile(err)), "") << signal;
        ExpectNoLeaksIn(data, "crash");
    }
}

}  // namespace
}  // namespace vp
