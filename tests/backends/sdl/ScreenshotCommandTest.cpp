/*
 * Runs the screenshot command as a child process and judges it by exit status, printed text and
 * the files it leaves. Shot builds the command line around a directory belonging to the test,
 * which holds the app's data, the optional step script and the picture. Status 0 means the steps
 * ran, 1 that a step failed, and 2 that the arguments or script could not be used.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"

namespace vp::sdl {
namespace {

namespace fs = std::filesystem;

// `vpoker screenshot`: the app drawn offscreen after script steps, no display needed.
class ScreenshotCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's
        // directories.
        dir = fs::path(::testing::TempDir()) / ("vpoker_shot_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The arguments go into the shell line as they are, so callers must quote values with spaces
    // themselves. An empty script means no --script option at all.
    test::CommandResult Shot(const std::string& args, const std::string& script = "") {
        std::string line = test::Vpoker() + " screenshot --data-dir '" + (dir / "data").string() +
                           "' --out '" + (dir / "shot.png").string() + "' " + args;
        if (!script.empty()) {
            std::ofstream(dir / "steps.json") << script;
            line += " --script '" + (dir / "steps.json").string() + "'";
        }
        // Error output is merged into the captured text, since the tests look for messages there.
        return test::RunCommand(line + " 2>&1");
    }
    fs::path dir;
};

TEST_F(ScreenshotCommandTest, DrawsTheTableAfterTheStepsAtTheAskedSize) {
    const auto r = Shot("--variant 'JOKER POKER' --seed 4 --size 360x640", R"([
        {"press": "BonusCoinsCloseButton"}, {"press": "DealButton"}, {"wait": 1.2}
    ])");
    ASSERT_EQ(r.status, 0) << r.out;
    SDL_Surface* raw = IMG_Load((dir / "shot.png").string().c_str());
    ASSERT_NE(raw, nullptr) << r.out;
    // Converted so that the four-byte pixel reads below hold whatever format the PNG was loaded
    // in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 360);
    ASSERT_EQ(s->h, 640);
    // The five cards are face up: mostly white where they lie.
    for (int i = 0; i < 5; ++i) {
        // Positions are in the 720x1280 layout, halved for the 360x640 picture. The first card is
        // sampled from x = (76 - 55) / 2 = 10 and the last from (76 + 568 - 55) / 2 = 294, both
        // from y = 340.
        const int x0 = static_cast<int>((76 + 142 * i - 55) / 2), y0 = (1280 - 600) / 2;
        int white = 0;
        for (int y = y0; y < y0 + 70; ++y)
            for (int x = x0; x < x0 + 50; ++x) {
                const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                white += p[0] > 225 && p[1] > 225 && p[2] > 215 ? 1 : 0;
            }
        // More than half of the 50x70 sample, 1750 of 3500 pixels, must be near white; the rest is
        // left for the ink.
        EXPECT_GT(white, 50 * 70 / 2) << "card " << i + 1;
    }
    SDL_FreeSurface(s);
}

TEST_F(ScreenshotCommandTest, BadArgumentsGetOneLineAndStatusTwo) {
    struct Case {
        const char* args;
        const char* script;
        const char* says;
    };
    // The fourth script is valid JSON but a single object instead of a list, so it must get a
    // different message from the fifth, which does not parse.
    const Case cases[] = {
        {"--size 10x10", "", "--size"},
        {"--size big", "", "--size"},
        {"--variant 'NO SUCH POKER'", "", "unknown variant"},
        {"", "{\"press\": \"DealButton\"}", "list of steps"},
        {"", "[not json", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        const auto r = Shot(c.args, c.script);
        EXPECT_EQ(r.status, 2) << c.args << " " << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST_F(ScreenshotCommandTest, AFailedStepIsReportedAndThePictureStillWritten) {
    const auto r = Shot("--variant 'JACKS OR BETTER'", R"([{"press": "NoSuchButton"}])");
    // A step that fails while running gives 1, distinct from the 2 for input rejected up front.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("NoSuchButton"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

// A picture of the table alone still starts the framework first: the round's events reach the
// configured analytics stand-in.
TEST_F(ScreenshotCommandTest, StartsTheFrameworkBeforeTheTableUsesAnyService) {
    // The second press of the deal button completes the hand, and the waits give the round time to
    // play out.
    const auto r = Shot("--variant 'JACKS OR BETTER' --seed 3", R"([
        {"press": "BonusCoinsCloseButton"}, {"press": "DealButton"}, {"wait": 1.0},
        {"press": "DealButton"}, {"wait": 2.0}
    ])");
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(dir / "data" / "events.jsonl");
    int handsPlayed = 0;
    for (std::string line; std::getline(in, line);)
        handsPlayed += line.find("\"HANDS_PLAYED\"") != std::string::npos ? 1 : 0;
    // Exactly one: none would mean the event was lost, two that the hand was reported twice.
    EXPECT_EQ(handsPlayed, 1) << r.out;
}

}  // namespace
}  // namespace vp::sdl
