/*
 * Runs the game in a desktop window. Play checks the options first and returns 2 for bad input
 * before any window opens; it then fills a WindowRun, sets up a GameRun with the chosen paytable,
 * and hands control to sdl::RunWindow until the window closes. After that it reports processor use
 * if asked, ends the game run, and explains a failure on stderr. Setup declares the options and
 * passes Play's result on as the exit status.
 */
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Halyard/HLYConfiguration.h"
#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "app/GameRun.h"
#include "app/OptionChecks.h"
#include "backends/sdl/Desktop.h"
#include "base/PrintableText.h"
#include "engine/Screen.h"

namespace vp {

namespace {

// An empty string means the option was not given, which is what Play tests for. The defaults here
// are therefore the values of a plain "vpoker play".
struct PlayOptions {
    std::string variant;
    std::string paytableFile;
    std::string screen;
    std::string size;
    bool software = false;
    bool hidden = false;
    std::string input;
    std::string screenshot;
    double seconds = 0;
    bool reportCpu = false;
    CommonOptions common;
};

// The processor time of the whole process so far (every thread: the sound's, the graphics
// driver's), in seconds: user and system.
void ProcessorSeconds(double& user, double& system) {
    // The kernel gives whole seconds and microseconds apart: 2 s and 500000 us become 2.5.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    user = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
    system = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

int Play(const PlayOptions& o) {
    std::unique_ptr<Paytable> table;
    // A null table means the name was not accepted. This runs before the check for two sources, so
    // with both options given a bad variant is what ends the command.
    if (!o.variant.empty() && !(table = ChosenVariant("play", o.variant))) return 2;
    if (!o.paytableFile.empty()) {
        if (!o.variant.empty()) {
            std::fprintf(stderr, "vpoker play: give --variant or --paytable, not both\n");
            return 2;
        }
        if (!(table = ChosenPaytableFile("play", o.paytableFile))) return 2;
    }
    sdl::WindowRun run;
    // Below 360 x 640 the table's smallest texts stop being readable: the window never gets
    // smaller than that.
    if (!o.size.empty() && !ParseSize(o.size, sdl::kMinimumWindowWidth, sdl::kMinimumWindowHeight,
                                      run.width, run.height)) {
        // ParseSize is given the minimum width and height, so a size that is well formed but too
        // small ends here as well.
        std::fprintf(stderr, "vpoker play: --size takes WIDTHxHEIGHT (at least %dx%d), not %s\n",
                     sdl::kMinimumWindowWidth, sdl::kMinimumWindowHeight,
                     PrintableText(o.size, 40).c_str());
        return 2;
    }
    if (!o.input.empty() && !ReadStepsFile("play", o.input, run.script)) return 2;
    // A chosen variant goes straight to the table; otherwise the app starts on its first
    // screen, or on the table (with its fallback variant) while there is no first screen.
    run.screen = o.screen;
    // A chosen table wins even over --screen. The start screen's file is looked for only when
    // neither a table nor a screen was named.
    if (table) {
        run.screen = "game";
    } else if (run.screen.empty() &&
               !std::filesystem::exists(ScreenLoader::FileFor("startScreen"))) {
        run.screen = "game";
    }
    run.software = o.software;
    run.hidden = o.hidden;
    run.screenshot = o.screenshot;
    run.seconds = o.seconds;
    // The framework starts before the first screen, as the app's first screen would start it.
    run.onEngineReady = [] { Framework::Start(); };

    // The table's ownership passes to the game run here, so table must not be used below this
    // line. The run has to exist before the window opens and is ended only after it has closed.
    GameRun game("play", o.common, DefaultDataDir::Player, std::move(table));
    std::string error;
    sdl::WindowFigures figures;
    double user0 = 0, system0 = 0;
    // The counters run from the start of the process, so this first reading is subtracted later to
    // leave only what was used while RunWindow ran.
    ProcessorSeconds(user0, system0);
    const int status = sdl::RunWindow(run, error, &figures);
    // The test for more than 0 seconds guards the division below. As an example, 1.5 s user and
    // 0.5 s system over a 10 s window print as 20.0 %; several busy threads together can exceed
    // 100 %.
    if (o.reportCpu && figures.seconds > 0) {
        double user = 0, system = 0;
        ProcessorSeconds(user, system);
        user -= user0;
        system -= system0;
        std::printf(
            "window: %.1f s, %ld frames drawn; processor %.1f %% of a core (%.2f s user, %.2f s "
            "system)\n",
            figures.seconds, figures.framesDrawn, 100.0 * (user + system) / figures.seconds, user,
            system);
    }
    game.End();
    // rfind with position 0 can match only at the start, so this tests for the prefix "no
    // display". That case gets a hint about a virtual display, while other errors are printed as
    // they are.
    if (status != 0 && error.rfind("no display", 0) == 0) {
        std::fprintf(stderr,
                     "vpoker play: %s; it needs a desktop, or a virtual display: "
                     "xvfb-run -a vpoker play\n",
                     error.c_str());
    } else if (status != 0 && !error.empty()) {
        std::fprintf(stderr, "vpoker play: %s\n", error.c_str());
    }
    return status;
}

void Setup(CLI::App& app) {
    // Shared with the callback, because the options are written during parsing, after Setup has
    // returned.
    auto o = std::make_shared<PlayOptions>();
    auto* cmd = app.add_subcommand("play", "Play the game in a window (mouse, keyboard, sound)");
    cmd->add_option("--variant", o->variant,
                    "Start at the table with this variant (mode name or class name)")
        ->type_name("NAME");
    cmd->add_option("--paytable", o->paytableFile,
                    "Start at the table with the paytable of this file (the vpoker analyze "
                    "--paytable format)")
        ->type_name("FILE");
    cmd->add_option("--screen", o->screen, "Start on this screen (default: startScreen)")
        ->type_name("NAME");
    cmd->add_option("--size", o->size, "Window size in points, e.g. 540x960 (default: fitted)")
        ->type_name("WxH");
    cmd->add_flag("--software", o->software, "Draw with SDL's software renderer");
    cmd->add_flag("--hidden", o->hidden, "Keep the window hidden (tests)");
    cmd->add_option("--input", o->input,
                    "Feed synthetic mouse and key events from a JSON list of steps")
        ->type_name("FILE");
    cmd->add_option("--screenshot", o->screenshot, "Write the last frame as a PNG on quitting")
        ->type_name("FILE.png");
    // The check refuses negative, non-finite and over-long times (more than 86400) during parsing,
    // so Play gets a usable number.
    cmd->add_option("--seconds", o->seconds, "Quit after this many seconds (0: never)")
        ->type_name("S")
        ->check(NumberIn(0.0, 86400.0));
    cmd->add_flag("--report-cpu", o->reportCpu,
                  "On quitting, say how many frames were drawn and how much processor time the "
                  "run took (all of its threads, start-up included)");
    AddCommonOptions(*cmd, o->common);
    cmd->footer(
        "Keys: 1-5 hold, Space/Enter deal or draw, B bet one, M bet max, Escape back, "
        "F12 screenshot.");
    // Runs once the subcommand has been parsed; a callback returns nothing, so the status goes
    // through CommandRegistry.
    cmd->callback([o] { CommandRegistry::SetExitStatus(Play(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(5, Setup);

}  // namespace vp
