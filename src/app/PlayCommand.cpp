// `vpoker play`: the game in a window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Halyard/HLYConfiguration.h"
#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "game/GameCore.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

struct PlayOptions {
    std::string variant;
    CommonOptions common;
};

int Run(const PlayOptions& o) {
    const VariantDefinition* variant = nullptr;
    if (!o.variant.empty()) {
        variant = VariantCatalogue::Find(o.variant);
        if (variant == nullptr) {
            std::fprintf(stderr, "vpoker play: unknown variant \"%s\" (see vpoker variants)\n",
                         o.variant.c_str());
            return 2;
        }
    }
    ApplyCommonOptions(o.common);

    Engine engine;
    std::string error;
    std::unique_ptr<Backend> window = Display::CreateWindow(engine, error);
    if (!window) {
        std::fprintf(stderr, "vpoker play: %s\n", error.c_str());
        return 1;
    }
    // The framework starts before any service is used, as the app's first screen starts it.
    Framework::Start();
    // A chosen variant goes straight to the table; otherwise the app starts on its first
    // screen, or on the table (with its fallback variant) while there is no first screen.
    std::string first = engine.FirstScreen();
    if (variant != nullptr) {
        GameCore::CurrentPaytable = VariantCatalogue::Create(variant->className);
        first = "game";
    } else if (!std::filesystem::exists(ScreenLoader::FileFor(first))) {
        first = "game";
    }
    engine.LoadScreenNow(first);
    const int status = engine.Run(*window);
    GameCore::CurrentPaytable.reset();
    return status;
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<PlayOptions>();
    auto* cmd = app.add_subcommand("play", "Play the game in a window");
    cmd->add_option("--variant", o->variant,
                    "Start at the table with this variant (mode name or class name)")
        ->type_name("NAME");
    AddCommonOptions(*cmd, o->common);
    cmd->callback([o] { CommandRegistry::SetExitStatus(Run(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(5, Setup);

}  // namespace vp
