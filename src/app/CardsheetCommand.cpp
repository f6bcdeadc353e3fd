#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/CommandRegistry.h"
#include "backends/sdl/CardSheet.h"

namespace vp {

namespace {

struct CardsheetOptions {
    std::string out;
    int width = 130;
    int height = 180;
    std::vector<std::string> only;
};

void Setup(CLI::App& app) {
    auto o = std::make_shared<CardsheetOptions>();
    auto* cmd = app.add_subcommand("cardsheet", "Draw every card picture and the back into a PNG");
    cmd->add_option("--out", o->out, "PNG file to write")->required();
    cmd->add_option("--width", o->width, "Card width in pixels (default 130)");
    cmd->add_option("--height", o->height, "Card height in pixels (default 180)");
    cmd->add_option("--cards", o->only, "Only these pictures, e.g. HeartKing,Joker,CardBack")
        ->delimiter(',');
    cmd->callback([o] {
        std::string error;
        if (!sdl::WriteCardSheet(o->out, o->width, o->height, o->only, error)) {
            std::fprintf(stderr, "vpoker cardsheet: %s\n", error.c_str());
            CommandRegistry::SetExitStatus(1);
        }
    });
}

}  // namespace

VP_REGISTER_COMMAND(60, Setup);

}  // namespace vp
