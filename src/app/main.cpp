#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/CommandRegistry.h"
#include "app/StoreJournal.h"
#include "base/PrintableText.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/desktop/DesktopServices.h"

namespace {

// The command a command line names, word by word ("vpoker prefs list"). A word that is none of
// the commands where one is expected gets its own line: the library would only say that a
// command is required. Returns "" when it said so.
std::string KnownCommands(CLI::App& app, int argc, char** argv) {
    CLI::App* at = &app;
    std::string path = "vpoker";
    for (int i = 1; i < argc; ++i) {
        if (at->get_subcommands([](CLI::App*) { return true; }).empty()) break;
        const std::string_view word = argv[i];
        if (word.empty() || word.front() == '-') break;
        CLI::App* next = nullptr;
        try {
            next = at->get_subcommand(std::string(word));
        } catch (const CLI::OptionNotFound&) {
        }
        if (next == nullptr) {
            std::fprintf(stderr, "%s: unknown command \"%s\"; %s --help lists the commands\n",
                         path.c_str(), vp::PrintableText(word, 40).c_str(), path.c_str());
            return "";
        }
        at = next;
        path += " " + std::string(word);
    }
    return path;
}

// With VPOKER_STORE_JOURNAL naming a file, every write to the store file is noted there (see
// StoreJournal): a test that kills the program reads what it had committed.
void KeepStoreJournalWhenAsked() {
    const char* path = std::getenv("VPOKER_STORE_JOURNAL");
    if (path == nullptr || *path == '\0') return;
    vp::Preferences::SetWriteObserver(vp::StoreJournal::Open(path));
}

}  // namespace

int main(int argc, char** argv) {
    // The desktop stand-ins answer for the phone services in this run.
    vp::DesktopServices::Install(vp::EngineContext::Default());
    KeepStoreJournalWhenAsked();
    CLI::App app{"vpoker: video poker with 39 paytables, a strategy trainer and exact analysis"};
    app.require_subcommand(1);
    // Every command takes it, before or after the command's name: the console shows every
    // line of the log, not only the warnings and errors.
    app.add_flag_callback(
           "--verbose", [] { vp::Log::SetVerbose(true); },
           "Show every line of the log on the console (otherwise only warnings and errors; "
           "the rest is in vpoker.log)")
        ->trigger_on_parse();
    app.fallthrough();
    vp::CommandRegistry::AddAll(app);
    // Bad command lines are bad input: one line, status 2.
    const std::string command = KnownCommands(app, argc, argv);
    if (command.empty()) return 2;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::RequiredError& e) {
        const std::string what = e.what();
        if (what.find("subcommand") != std::string::npos) {
            std::fprintf(stderr, "%s: a command is required; %s --help lists them\n",
                         command.c_str(), command.c_str());
        } else {
            std::fprintf(stderr, "vpoker: %s\n", vp::EscapedText(what).c_str());
        }
        return 2;
    } catch (const CLI::ParseError& e) {
        // The library quotes what was typed: shown escaped, so that it stays one line.
        std::fprintf(stderr, "vpoker: %s\n", vp::PrintableText(e.what(), 600).c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vpoker: %s\n", vp::EscapedText(e.what()).c_str());
        return 1;
    }
    const int status = vp::CommandRegistry::ExitStatus();
    // A run whose progress could not be saved has failed, whatever else it did: the store file
    // still holds what it held before the first write that failed.
    if (status == 0 && vp::Preferences::UnsavedWrites() > 0) {
        std::fprintf(stderr,
                     "vpoker: progress cannot be saved (%s); the store keeps what it held\n",
                     vp::Preferences::UnsavedReason().c_str());
        return 1;
    }
    return status;
}
