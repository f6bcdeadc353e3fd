#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/CommandRegistry.h"

int main(int argc, char** argv) {
    CLI::App app{"vpoker: video poker with 39 paytables, a strategy trainer and exact analysis"};
    app.require_subcommand(1);
    vp::CommandRegistry::AddAll(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Bad command lines are bad input: one line, status 2.
        std::fprintf(stderr, "vpoker: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vpoker: %s\n", e.what());
        return 1;
    }
    return vp::CommandRegistry::ExitStatus();
}
