/*
 * Adds a `script` subcommand that plays a JSON list of steps on the headless driver and reports
 * the outcome. Run reads the steps and the optional paytable file first, then starts the game and
 * hands its driver to a ScriptRunner. The exit status tells the stages apart: 2 for input that
 * cannot be used, 1 for a game that did not start or a report that is not ok, 0 for success.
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

namespace vp {

namespace {

struct ScriptOptions {
    std::string file;
    std::string paytableFile;
    bool json = false;
    CommonOptions common;
};

int Run(const ScriptOptions& o) {
    nlohmann::json steps;
    if (!ReadStepsFile("script", o.file, steps)) return 2;
    std::unique_ptr<Paytable> paytable;
    if (!o.paytableFile.empty() && !(paytable = ChosenPaytableFile("script", o.paytableFile)))
        return 2;

    GameRun game("script", o.common, DefaultDataDir::Fresh, std::move(paytable));
    if (!game.Started()) return 1;
    HeadlessDriver& driver = game.StartHeadless();
    ScriptRunner runner(driver);
    const ScriptRunner::Report report = runner.Run(steps);
    if (o.json) {
        // The replace handler swaps bytes that are not valid UTF-8 for a substitute character; the
        // default handler would throw and lose the whole report.
        std::printf("%s\n", ScriptRunner::ToJson(report)
                                .dump(1, ' ', false, nlohmann::json::error_handler_t::replace)
                                .c_str());
    } else {
        std::fputs(ScriptRunner::Format(report).c_str(), stdout);
    }
    return report.ok ? 0 : 1;
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<ScriptOptions>();
    auto* cmd = app.add_subcommand(
        "script", "Run the game headlessly through a JSON list of steps and check what it shows");
    cmd->add_option("FILE", o->file, "The script: a JSON list of steps (see docs/screens.md)")
        ->required();
    cmd->add_option("--paytable", o->paytableFile,
                    "Play the paytable of this file at the table (the vpoker analyze --paytable "
                    "format)")
        ->type_name("FILE");
    cmd->add_flag("--json", o->json, "Print the outcome as JSON");
    AddCommonOptions(*cmd, o->common, DefaultDataDir::Fresh);
    // Capturing the shared pointer by value keeps the bound fields alive until the command runs.
    cmd->callback([o] { CommandRegistry::SetExitStatus(Run(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(30, Setup);

}  // namespace vp
