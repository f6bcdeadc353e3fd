#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "support/RunCommand.h"

namespace vp::sdl {
namespace {

namespace fs = std::filesystem;

bool HaveXvfb() {
    return test::RunCommand("command -v xvfb-run >/dev/null 2>&1").status == 0;
}

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    SDL_Color At(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

// The real program in a window on a virtual display, driven by synthetic mouse input through
// SDL's event queue; the test reads the pixels of what it drew.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        dir = fs::path(::testing::TempDir()) / ("vpoker_window_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // The program as a player starts it; with testScreens its screens are this test's own.
    test::CommandResult Play(const std::string& script, const std::string& extra = "",
                             bool testScreens = false,
                             const std::string& audio = "SDL_AUDIODRIVER=dummy") {
        const fs::path scriptFile = dir / "script.json";
        std::ofstream(scriptFile) << script;
        const std::string assets =
            (fs::path(VPOKER_SOURCE_ASSETS).parent_path() / "tests/backends/sdl/data").string();
        std::string env = testScreens ? "VPOKER_ASSETS='" + assets + "' " : "";
        // In sanitizer builds the leak check stays in the test process: what the display's
        // libraries keep when the window closes (D-Bus, modules SDL loaded and let go) is
        // reported against no code of ours. Our drawing is leak-checked offscreen.
        env += "ASAN_OPTIONS=detect_leaks=0 ";
        return test::RunCommand(
            "cd '" + dir.string() + "' && " + env + audio + " timeout 60 xvfb-run -a " +
            test::Vpoker() + " play --software" +
            (extra.find("--size") == std::string::npos ? " --size 360x640" : "") + " --data-dir '" +
            (dir / "data").string() + "' --input '" + scriptFile.string() + "' " + extra + " 2>&1");
    }
    fs::path dir;
};

bool Red(SDL_Color c) {
    return c.r > 170 && c.g < 70 && c.b < 80;
}
bool TickGreen(SDL_Color c) {
    return c.g > 110 && c.r < 70 && c.b < 80;
}

TEST_F(WindowTest, MouseClicksReachTheControlsAndTheWindowShowsThem) {
    // The layout is drawn at half size: layout (x, y) is pixel (x / 2, (1280 - y) / 2).
    const auto r = Play(R"([
      {"wait": 0.5}, {"screenshot": "before.png"}, {"wait": 0.2},
      {"press": "Panel"}, {"wait": 0.2},
      {"press": "Speed"}, {"wait": 0.2},
      {"press": [530, 270], "comment": "the third row of the open list"}, {"wait": 0.3},
      {"quit": true}
    ])",
                        "--screen windowtest --screenshot after.png", true);
    ASSERT_EQ(r.status, 0) << r.out;
    const Picture before((dir / "before.png").string()), after((dir / "after.png").string());
    ASSERT_NE(before.s, nullptr) << r.out;
    ASSERT_NE(after.s, nullptr) << r.out;
    ASSERT_EQ(after.s->w, 360);
    ASSERT_EQ(after.s->h, 640);

    // The heart ace: a white card with red ink.
    EXPECT_GT(after.Count(30, 100, 130, 240, Red), 300);
    EXPECT_GT(after.Count(30, 100, 130, 240, [](SDL_Color c) { return c.r > 235 && c.g > 235; }),
              5000);
    // The toggle's box is empty before the click and ticked after it.
    EXPECT_EQ(before.Count(30, 358, 55, 383, TickGreen), 0);
    EXPECT_GT(after.Count(30, 358, 55, 383, TickGreen), 20);
    // The choice list shows another option after one was chosen from its list.
    int changed = 0;
    for (int y = 350; y < 390; ++y)
        for (int x = 200; x < 300; ++x) {
            const SDL_Color a = before.At(x, y), b = after.At(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) > 120 ? 1 : 0;
        }
    EXPECT_GT(changed, 40);
    // The disabled button is grey, not its own orange.
    const SDL_Color key = after.At(100, 515);
    EXPECT_LT(std::max({key.r, key.g, key.b}) - std::min({key.r, key.g, key.b}), 70)
        << int(key.r) << "," << int(key.g) << "," << int(key.b);
}

// Layout rectangle (centre, size) -> pixel box of the half-size window.
struct Box {
    int x0, y0, x1, y1;
};
Box Half(float cx, float cy, float w, float h) {
    return {static_cast<int>((cx - w / 2) / 2), static_cast<int>((1280 - (cy + h / 2)) / 2),
            static_cast<int>((cx + w / 2) / 2), static_cast<int>((1280 - (cy - h / 2)) / 2)};
}

// After one round: the five cards face up, a result in the status line, and the holds the
// player made shown over exactly those cards.
void ExpectPlayedRound(const Picture& p, const std::string& log) {
    ASSERT_NE(p.s, nullptr) << log;
    for (int i = 0; i < 5; ++i) {
        const Box card = Half(76 + 142.0f * i, 520, 130, 182);
        const int area = (card.x1 - card.x0) * (card.y1 - card.y0);
        const int white = p.Count(card.x0, card.y0, card.x1, card.y1,
                                  [](SDL_Color c) { return c.r > 225 && c.g > 225 && c.b > 215; });
        EXPECT_GT(white, area / 2) << "card " << i + 1 << " is not face up\n" << log;
        // The HOLD mark sits just above the card: yellow ink on the blue felt.
        const int yellow = p.Count(card.x0, card.y0 - 24, card.x1, card.y0, [](SDL_Color c) {
            return c.r > 120 && c.g > 100 && c.r > c.b + 40;
        });
        if (i < 2) {
            EXPECT_GT(yellow, 8) << "card " << i + 1 << " should be held\n" << log;
        } else {
            EXPECT_EQ(yellow, 0) << "card " << i + 1 << " should not be held\n" << log;
        }
    }
    const Box status = Half(360, 738, 700, 44);
    EXPECT_GT(p.Count(status.x0, status.y0, status.x1, status.y1,
                      [](SDL_Color c) { return c.r > 180 && c.g > 150; }),
              30)
        << "no result text\n"
        << log;
}

TEST_F(WindowTest, OneRoundWithTheMouseSlidingAcrossTwoCardsToHoldThem) {
    const auto r = Play(R"([
      {"wait": 1.0},
      {"press": "BonusCoinsCloseButton", "comment": "a new player's free coins are offered first"},
      {"wait": 0.3}, {"press": "DealButton"}, {"wait": 1.2},
      {"touch": "Card1", "comment": "the finger lands on the first card"},
      {"touch": "Card2", "comment": "and slides onto the second: both are held"},
      {"release": true}, {"wait": 0.3},
      {"press": "DealButton"}, {"wait": 2.5},
      {"quit": true}
    ])",
                        "--variant 'JACKS OR BETTER' --seed 11 --screenshot round.png");
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectPlayedRound(Picture((dir / "round.png").string()), r.out);
}

TEST_F(WindowTest, OneRoundWithTheKeyboard) {
    const auto r = Play(R"([
      {"wait": 1.0},
      {"back": "press", "comment": "Escape closes the free coins offered to a new player"},
      {"wait": 0.3}, {"key": "space"}, {"wait": 1.2},
      {"key": "1"}, {"key": "2"}, {"wait": 0.3},
      {"key": "return"}, {"wait": 2.5},
      {"quit": true}
    ])",
                        "--variant 'JACKS OR BETTER' --seed 12 --screenshot round.png");
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectPlayedRound(Picture((dir / "round.png").string()), r.out);
}

// The trainer's panel after a hold it does not recommend: in the names column, clear of every
// number of the paytable; a click on it keeps the recommended hold on the table, with the HOLD
// marks over the cards it holds and backs elsewhere.
TEST_F(WindowTest, TrainerPanelSitsClearOfThePaytableNumbersAndAClickKeepsTheBestHold) {
    const auto r = Play(R"([
      {"wait": 1.0}, {"press": "BonusCoinsCloseButton"}, {"wait": 0.3},
      {"press": "OptionsButton"}, {"wait": 0.3}, {"press": "TrainerToggle"}, {"wait": 0.2},
      {"press": "OptionsCloseButton"}, {"wait": 0.3},
      {"press": "TableButton5", "comment": "bet five and deal: the red column is the last"},
      {"wait": 1.5},
      {"press": "DealButton", "comment": "nothing held: not what the trainer recommends"},
      {"wait": 2.0}, {"screenshot": "panel.png"}, {"wait": 0.3},
      {"press": "TrainerUI", "comment": "a click, not a held press"}, {"wait": 0.5},
      {"screenshot": "best.png"}, {"wait": 0.3}, {"quit": true}
    ])",
                        "--variant 'JACKS OR BETTER' --seed 1");
    ASSERT_EQ(r.status, 0) << r.out;
    const Picture panel((dir / "panel.png").string()), best((dir / "best.png").string());
    ASSERT_NE(panel.s, nullptr) << r.out;
    ASSERT_NE(best.s, nullptr) << r.out;
    // The panel's dark red, not the brighter red of the bet column.
    const auto panelRed = [](SDL_Color c) {
        return c.r >= 100 && c.r <= 180 && c.g < 60 && c.b < 60 && c.r > c.g + 60;
    };
    const Box numbers = Half(454, 975, 328, 410);  // pay columns 1 to 4 inside the frame
    const Box names = Half(150, 975, 270, 410);
    EXPECT_LE(panel.Count(numbers.x0, numbers.y0, numbers.x1, numbers.y1, panelRed), 5) << r.out;
    EXPECT_GT(panel.Count(names.x0, names.y0, names.x1, names.y1, panelRed), 2000) << r.out;

    // Face up where the recommended hold keeps the card, HOLD above exactly those.
    int held = 0;
    for (int i = 0; i < 5; ++i) {
        const Box card = Half(76 + 142.0f * i, 520, 130, 182);
        const int area = (card.x1 - card.x0) * (card.y1 - card.y0);
        const bool faceUp = best.Count(card.x0, card.y0, card.x1, card.y1, [](SDL_Color c) {
            return c.r > 225 && c.g > 225 && c.b > 215;
        }) > area / 2;
        const int yellow = best.Count(card.x0, card.y0 - 24, card.x1, card.y0, [](SDL_Color c) {
            return c.r > 120 && c.g > 100 && c.r > c.b + 40;
        });
        EXPECT_EQ(yellow > 8, faceUp) << "card " << i + 1;
        held += faceUp ? 1 : 0;
    }
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 5);
}

// A new player's first session in the window: straight to the modes, the gift and a rewarded
// video in the shop, the social bonus, the table and back with the menu and the back key. The
// store in the data directory shows what was paid; the pictures show the overlay and screens.
TEST_F(WindowTest, NewPlayerGoesThroughTheScreensCollectsTheGiftAVideoAndTheSocialBonus) {
    const std::string example = test::RunCommand(test::Vpoker() + " config --example").out;
    nlohmann::json config = nlohmann::json::parse(example);
    config["desktop"]["adMediation"]["rewarded"]["videoSeconds"] = 3;
    config["desktop"]["adMediation"]["rewarded"]["loadSeconds"] = 0.2;
    config["desktop"]["desktopNotifications"] = false;
    std::ofstream(dir / "config.json") << config.dump();
    const auto r = Play(R"([
      {"wait": 1.0, "comment": "the first launch goes straight on to the modes"},
      {"screenshot": "modes.png"}, {"wait": 0.1},
      {"press": "CollectCoinsButton"}, {"wait": 0.3},
      {"press": "ShopCollectButton"}, {"wait": 0.3},
      {"back": "press", "comment": "closes the coins-received popup only"}, {"wait": 0.5},
      {"press": "WatchVideoButton"}, {"wait": 1.0},
      {"screenshot": "video.png"}, {"wait": 3.1},
      {"press": "ShopPopup/GotCoinsPopup/Panel/CollectButton"}, {"wait": 0.3},
      {"back": "press", "comment": "closes the shop"}, {"wait": 0.3},
      {"press": "InviteButton"}, {"wait": 2.0},
      {"press": "GotCoinsPopupSocial/Panel/CollectButton"}, {"wait": 0.3},
      {"press": "PTDeucesWild"}, {"wait": 1.0},
      {"press": "MenuButton"}, {"wait": 0.8},
      {"back": "press", "comment": "to the start screen"}, {"wait": 0.8},
      {"screenshot": "start.png"}, {"wait": 0.1},
      {"press": "StartButton"}, {"wait": 0.5},
      {"quit": true}
    ])",
                        "--config '" + (dir / "config.json").string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("input script:"), std::string::npos) << r.out;
    // What the stand-ins did is in the log file, not on the console.
    std::ifstream logFile(dir / "data" / "vpoker.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_NE(log.find("VIDEO FINISHED"), std::string::npos) << log;
    EXPECT_EQ(r.out.find("VIDEO FINISHED"), std::string::npos) << r.out;

    // 2000 to start, the 500 gift, one 50 video and the 500 login bonus.
    const std::string prefs = test::RunCommand(test::Vpoker() + " prefs list --data-dir '" +
                                               (dir / "data").string() + "'")
                                  .out;
    for (const char* line : {"coins = \"3050\"", "Show_Social_Tooltip = 0",
                             "receivedGiftsCount = 1", "NumerOfStarts = 1", "fromGameScreen = 1"})
        EXPECT_NE(prefs.find(line), std::string::npos) << line << "\n" << prefs;

    // The video covers the shop with a dark overlay and its countdown in white.
    const Picture modes((dir / "modes.png").string()), video((dir / "video.png").string()),
        start((dir / "start.png").string());
    ASSERT_NE(modes.s, nullptr) << r.out;
    ASSERT_NE(video.s, nullptr) << r.out;
    ASSERT_NE(start.s, nullptr) << r.out;
    const auto white = [](SDL_Color c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    const auto dark = [](SDL_Color c) { return c.r < 40 && c.g < 40 && c.b < 60; };
    EXPECT_GT(video.Count(0, 320, 360, 380, white), 150) << "no countdown text";
    EXPECT_GT(video.Count(0, 0, 360, 640, dark), 360 * 640 / 2);
    // The start screen: its yellow title on the blue ground, no dark overlay left.
    EXPECT_GT(start.Count(0, 120, 360, 180,
                          [](SDL_Color c) { return c.r > 200 && c.g > 170 && c.b < 120; }),
              300);
    EXPECT_LT(start.Count(0, 0, 360, 640, dark), 360 * 640 / 10);
}

// A landscape window shows the whole table in its middle, on the felt that goes on to both
// edges; no dark bars.
TEST_F(WindowTest, ALandscapeWindowShowsTheTableOnFeltToItsEdges) {
    const auto r =
        Play(R"([
      {"wait": 0.8}, {"press": "BonusCoinsCloseButton"}, {"wait": 0.3},
      {"press": "DealButton"}, {"wait": 1.5}, {"quit": true}
    ])",
             "--size 1138x640 --variant 'JACKS OR BETTER' --seed 5 --screenshot wide.png");
    ASSERT_EQ(r.status, 0) << r.out;
    const Picture p((dir / "wide.png").string());
    ASSERT_NE(p.s, nullptr) << r.out;
    ASSERT_EQ(p.s->w, 1138);
    ASSERT_EQ(p.s->h, 640);
    // The layout is 360 x 640 in the middle: x 389 to 749.
    const auto felt = [](SDL_Color c) { return c.b > c.r + 50 && c.b > c.g + 20; };
    const auto bar = [](SDL_Color c) { return c.r < 20 && c.g > 20 && c.g < 45 && c.b < 35; };
    for (const int x0 : {0, 760}) {
        EXPECT_GT(p.Count(x0, 0, x0 + 370, 640, felt), 370 * 640 * 9 / 10) << "side at " << x0;
        EXPECT_EQ(p.Count(x0, 0, x0 + 370, 640, bar), 0) << "side at " << x0;
    }
    // The five cards face up across the middle (layout y 520 is pixel 380).
    for (int i = 0; i < 5; ++i) {
        const int cx = 389 + (76 + 142 * i) / 2;
        EXPECT_GT(p.Count(cx - 25, 345, cx + 25, 415,
                          [](SDL_Color c) { return c.r > 225 && c.g > 225 && c.b > 215; }),
                  1500)
            << "card " << i + 1;
    }
}

TEST_F(WindowTest, WithoutADisplayItSaysSoInOneLine) {
    // With nothing set SDL would settle on a driver that shows nothing; a driver named
    // outright that cannot open says the same.
    for (const char* driver : {"", "SDL_VIDEODRIVER=x11 "}) {
        const auto r =
            test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                             std::string(driver) + "timeout 20 " + test::Vpoker() +
                             " play --data-dir '" + (dir / "data").string() + "' 2>&1 >/dev/null");
        EXPECT_EQ(r.status, 1) << driver << r.out;
        EXPECT_NE(r.out.find("xvfb-run"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    }
}

// The console shows what a player can act on; what the framework, the stand-ins, SDL and the
// sound system say goes to vpoker.log, and --verbose shows it on the console too.
TEST_F(WindowTest, TheConsoleKeepsToWarningsAndErrorsUnlessVerbose) {
    const char* quiet[] = {"Unsupported platform", "Platform is Editor", "Cross-promotion", "ALSA"};
    const std::string script = R"([{"wait": 0.8}, {"quit": true}])";
    const auto r = Play(script, "--screen startScreen");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* line : quiet) EXPECT_EQ(r.out.find(line), std::string::npos) << r.out;
    std::ifstream logFile(dir / "data" / "vpoker.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_NE(log.find("warning: Unsupported platform: Desktop PC"), std::string::npos) << log;
    EXPECT_NE(log.find("Platform is Editor"), std::string::npos) << log;

    const auto verbose = Play(script, "--screen startScreen --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("Platform is Editor"), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find("warning: Unsupported platform"), std::string::npos);
}

TEST_F(WindowTest, TheSoundSystemsOwnLinesStayOffTheConsole) {
    // ALSA asked for outright: on a machine without a sound card it has much to say.
    const auto r = Play(R"([{"wait": 0.5}, {"quit": true}])", "--screen startScreen",
                        /*testScreens=*/false, "SDL_AUDIODRIVER=alsa");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
}

// A screen with nothing moving is drawn once and then left alone; the table, whose DEAL
// button blinks, is drawn at the animation's own rate, not at the full frame rate.
TEST_F(WindowTest, AStillScreenIsNotDrawnAgainAndAnIdleTableOnlyForItsBlink) {
    const auto still = Play(R"([{"wait": 0.3}])", "--screen startScreen --seconds 2 --report-cpu");
    ASSERT_EQ(still.status, 0) << still.out;
    const auto frames = [](const std::string& out) {
        const auto at = out.find(" frames drawn");
        if (at == std::string::npos) return -1L;
        const auto from = out.rfind(' ', at - 1);
        return std::stol(out.substr(from + 1, at - from - 1));
    };
    EXPECT_GE(frames(still.out), 1) << still.out;
    EXPECT_LE(frames(still.out), 6) << still.out;

    const auto table = Play(R"([{"wait": 0.5}, {"press": "BonusCoinsCloseButton"}])",
                            "--variant 'JACKS OR BETTER' --seconds 3 --report-cpu");
    ASSERT_EQ(table.status, 0) << table.out;
    // The blink is drawn (more than a still screen's few frames); how many of its 30 a second a
    // loaded machine or a sanitizer build manages to draw is not the point here.
    EXPECT_GT(frames(table.out), 6) << table.out;
    EXPECT_LT(frames(table.out), 3 * (Engine::kAnimationFramesPerSecond + 15)) << table.out;
}

TEST_F(WindowTest, ABadInputScriptIsRefusedBeforeAnythingOpens) {
    for (const auto& [script, said] :
         {std::pair{R"([{"wait": 0.1}, {"jump": true}])", "step 2: unknown step \"jump\""},
          std::pair{R"([{"key": "NoSuchKey"}])", "step 1: \"key\" takes a key name"},
          std::pair{R"([{"frames": -1}])", "step 1: \"frames\" takes a whole number"},
          std::pair{R"({"press": "Panel"})", "a JSON list of steps"}}) {
        const auto r = Play(script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    }
}

// The window plays the steps of `vpoker script` too: a screen, a choice, frames, checks (a
// check that fails is logged and the script goes on).
TEST_F(WindowTest, TheWindowPlaysTheHeadlessScriptsSteps) {
    const auto r = Play(R"([
      {"screen": "windowtest"}, {"frames": 3},
      {"expect": {"screen": "windowtest"}},
      {"choose": "Speed", "option": "fast"}, {"frames": 2},
      {"expect": {"element": "Title", "visible": false}},
      {"back": "hold"}, {"back": "release"}, {"wait": 0.1},
      {"quit": true}
    ])",
                        "", true);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("input script step 6 (expect): Title is visible, expected not visible"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("input script step 4"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vp::sdl
