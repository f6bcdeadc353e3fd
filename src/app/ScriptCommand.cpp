#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "Halyard/HLYConfiguration.h"
#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/headless/ScriptFile.h"
#include "backends/headless/ScriptRunner.h"
#include "base/PrintableText.h"
#include "game/GameRound.h"
#include "screens/library/GameLibrary.h"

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
    if (std::string error; !LoadScriptFile(o.file, steps, error)) {
        std::fprintf(stderr, "vpoker script: %s\n", EscapedText(error).c_str());
        return 2;
    }

    std::unique_ptr<Paytable> paytable;
    if (!o.paytableFile.empty()) {
        std::string error;
        paytable = GameLibrary::OpenFile(o.paytableFile, error);
        if (!paytable) {
            std::fprintf(stderr, "vpoker script: %s\n", EscapedText(error).c_str());
            return 2;
        }
    }

    // Without --data-dir the run plays on a fresh store of its own, never on the player's
    // bankroll, and its steps find the app as a new player does.
    CommonOptions common = o.common;
    bool ok = true;
    const auto fresh = FreshDataDirUnlessGiven(common, "script", ok);
    if (!ok) return 1;
    ApplyCommonOptions(common);
    HeadlessDriver driver;
    // The framework starts before any service is used, as the app's first screen starts it.
    Framework::Start();
    // The table of the file is the game screen's, as if the player had chosen it.
    if (paytable) GameRound::CurrentPaytable = std::move(paytable);
    ScriptRunner runner(driver);
    const ScriptRunner::Report report = runner.Run(steps);
    GameRound::CurrentPaytable.reset();
    if (o.json) {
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
    cmd->callback([o] { CommandRegistry::SetExitStatus(Run(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(30, Setup);

}  // namespace vp
