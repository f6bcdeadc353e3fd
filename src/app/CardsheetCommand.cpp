/*
 * Adds the subcommand that draws card pictures into a PNG. Parsing fills one options object, and
 * sizes and picture names are refused at that stage, before the callback runs. A failure while
 * drawing or writing then ends as one line on standard error and exit status 1.
 */
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/CommandRegistry.h"
#include "app/OptionChecks.h"
#include "backends/sdl/CardSheet.h"
#include "base/PrintableText.h"

namespace vp {

namespace {

struct CardsheetOptions {
    std::string out;
    int width = 130;
    int height = 180;
    std::vector<std::string> only;
};

void Setup(CLI::App& app) {
    // The callback runs after Setup has returned, so it shares ownership of the object that the
    // options write into.
    auto o = std::make_shared<CardsheetOptions>();
    auto* cmd = app.add_subcommand("cardsheet", "Draw every card picture and the back into a PNG");
    cmd->add_option("--out", o->out, "PNG file to write")->required();
    const auto pixels = WholeNumberIn(sdl::kMinCardSheetPixels, sdl::kMaxCardSheetPixels);
    cmd->add_option("--width", o->width, "Card width in pixels (default 130)")->check(pixels);
    cmd->add_option("--height", o->height, "Card height in pixels (default 180)")->check(pixels);
    cmd->add_option("--cards", o->only, "Only these pictures, e.g. HeartKing,Joker,CardBack")
        ->delimiter(',')
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                // A validator accepts by returning an empty string; any other text is the refusal
                // shown. The list is split at the commas first, so this sees one name at a time.
                if (sdl::IsCardSheetPicture(name)) return "";
                return "\"" + PrintableText(name, 40) +
                       "\" is not a card picture (SpadeTwo..ClubWildTwo, Joker, CardBack)";
            },
            "NAME,..."));
    cmd->callback([o] {
        // What is asked is checked above; what is left is the drawing and the file.
        std::string error;
        if (!sdl::WriteCardSheet(o->out, o->width, o->height, o->only, error)) {
            std::fprintf(stderr, "vpoker cardsheet: %s\n", EscapedText(error).c_str());
            CommandRegistry::SetExitStatus(1);
        }
    });
}

}  // namespace

VP_REGISTER_COMMAND(60, Setup);

}  // namespace vp
