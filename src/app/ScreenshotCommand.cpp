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
#include "backends/sdl/Desktop.h"
#include "base/PrintableText.h"
#include "game/GameCore.h"
#include "variants/VariantCatalogue.h"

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
    const VariantDefinition* variant = nullptr;
    if (!o.variant.empty()) {
        variant = VariantCatalogue::Find(o.variant);
        if (variant == nullptr) {
            std::fprintf(stderr,
                         "vpoker screenshot: unknown variant \"%s\" (see vpoker variants)\n",
                         PrintableText(o.variant, 80).c_str());
            return 2;
        }
    }
    int w = 0, h = 0;
    if (!ParseSize(o.size, 16, 16, w, h)) {
        std::fprintf(stderr, "vpoker screenshot: --size takes WIDTHxHEIGHT (16 to 8192), not %s\n",
                     PrintableText(o.size, 40).c_str());
        return 2;
    }
    nlohmann::json steps = nlohmann::json::array();
    if (std::string error; !o.script.empty() && !LoadScriptFile(o.script, steps, error)) {
        std::fprintf(stderr, "vpoker screenshot: %s\n", EscapedText(error).c_str());
        return 2;
    }

    // Without --data-dir the run plays on a fresh store of its own, never on the player's
    // bankroll, and its steps find the app as a new player does.
    CommonOptions common = o.common;
    bool ok = true;
    const auto fresh = FreshDataDirUnlessGiven(common, "screenshot", ok);
    if (!ok) return 1;
    ApplyCommonOptions(common);
    // A variant starts at its table, as in vpoker play.
    std::string screen = o.screen;
    if (variant != nullptr) {
        GameCore::CurrentPaytable = VariantCatalogue::Create(variant->className);
        if (screen.empty()) screen = "game";
    }
    struct ResetVariant {
        ~ResetVariant() { GameCore::CurrentPaytable.reset(); }
    } resetVariant;
    HeadlessDriver driver;
    // The framework starts before any service is used, as the app's first screen starts it;
    // a picture of the table alone needs it as much as one of the whole app.
    Framework::Start();
    int status = 0;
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
    return status;
}

void Setup(CLI::App& app) {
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
