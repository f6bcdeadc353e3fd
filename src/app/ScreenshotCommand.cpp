/*
 * Adds a `screenshot` subcommand that draws the game offscreen into a PNG. Setup binds the options
 * to a shared struct, and the callback passes it to Run, whose return value becomes the exit
 * status. Run settles the variant, the size and the steps before it makes the GameRun, so bad
 * input ends with 2 before a game is started. It then plays the steps on the headless driver and
 * renders that same driver's engine, so the picture shows the state the last step left.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "app/GameRun.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/headless/ScriptRunner.h"
#include "backends/sdl/Desktop.h"
#include "base/PrintableText.h"

namespace vp {

namespace {

struct ScreenshotOptions {
    std::string out;
    std::string variant;
    std::string script;
    std::string screen;
    std::string size = "720x1280";
    CommonOptions common;
};

int Run(const ScreenshotOptions& o) {
    std::unique_ptr<Paytable> variant;
    // An empty --variant leaves the pointer null and goes on; null after a name was given means
    // the name was refused.
    if (!o.variant.empty() && !(variant = ChosenVariant("screenshot", o.variant))) return 2;
    int w = 0, h = 0;
    if (!ParseSize(o.size, 16, 16, w, h)) {
        std::fprintf(stderr, "vpoker screenshot: --size takes WIDTHxHEIGHT (16 to 8192), not %s\n",
                     PrintableText(o.size, 40).c_str());
        return 2;
    }
    nlohmann::json steps = nlohmann::json::array();
    if (!o.script.empty() && !ReadStepsFile("screenshot", o.script, steps)) return 2;

    // A variant starts at its table, as in vpoker play.
    std::string screen = o.screen;
    if (variant && screen.empty()) screen = "game";
    GameRun game("screenshot", o.common, DefaultDataDir::Fresh, std::move(variant));
    if (!game.Started()) return 1;
    // A picture of the table alone needs the framework as much as one of the whole app.
    HeadlessDriver& driver = game.StartHeadless();
    int status = 0;
    // Put in front of the script's own steps, so these play from that screen: a variant with a
    // two-step script and no --screen runs three steps, the first opening "game".
    if (!screen.empty()) steps.insert(steps.begin(), nlohmann::json{{"screen", screen}});
    if (!steps.empty()) {
        ScriptRunner runner(driver);
        const ScriptRunner::Report report = runner.Run(steps);
        if (!report.ok) {
            // The picture is still written: it shows where the script went wrong.
            std::fputs(ScriptRunner::Format(report).c_str(), stderr);
            status = 1;
        }
    } else {
        driver.LoadScreen(driver.GetEngine().FirstScreen());
    }
    std::string error;
    if (!sdl::RenderToPng(driver.GetEngine(), w, h, o.out, error)) {
        std::fprintf(stderr, "vpoker screenshot: %s\n", EscapedText(error).c_str());
        return 1;
    }
    // Still 1 after a failed script, although the PNG was written.
    return status;
}

void Setup(CLI::App& app) {
    // The callback keeps a share of the options, since parsing fills them after Setup has
    // returned.
    auto o = std::make_shared<ScreenshotOptions>();
    auto* cmd = app.add_subcommand(
        "screenshot", "Draw the app offscreen, after optional script steps, into a PNG");
    cmd->add_option("--out", o->out, "The PNG file to write")->required()->type_name("FILE.png");
    cmd->add_option("--script", o->script, "Steps to play first (the format of vpoker script)")
        ->type_name("FILE");
    cmd->add_option("--variant", o->variant,
                    "Start at the table with this variant (mode name or class name)")
        ->type_name("NAME");
    cmd->add_option("--screen", o->screen, "Start on this screen")->type_name("NAME");
    cmd->add_option("--size", o->size, "Picture size in pixels (default 720x1280)")
        ->type_name("WxH");
    AddCommonOptions(*cmd, o->common, DefaultDataDir::Fresh);
    cmd->callback([o] { CommandRegistry::SetExitStatus(Run(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(25, Setup);

}  // namespace vp
