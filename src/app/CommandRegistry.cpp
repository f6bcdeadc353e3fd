/*
 * Gathers subcommands from registrars that run during static initialisation, then adds them to the
 * app sorted by order. It also keeps the one exit status that callbacks set.
 */
#include "app/CommandRegistry.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace vp {

namespace {

struct Registered {
    int order;
    CommandRegistry::Setup setup;
};

std::vector<Registered>& Commands() {
    // Built on first call, so a registrar in another source can push here whichever source is
    // initialised first.
    static std::vector<Registered> commands;
    return commands;
}

int& Status() {
    static int status = 0;
    return status;
}

}  // namespace

CommandRegistry::Registrar::Registrar(int order, Setup setup) {
    Commands().push_back({order, std::move(setup)});
}

void CommandRegistry::AddAll(CLI::App& app) {
    auto& commands = Commands();
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Registered& a, const Registered& b) { return a.order < b.order; });
    for (const Registered& c : commands) c.setup(app);
}

void CommandRegistry::SetExitStatus(int status) {
    Status() = status;
}
int CommandRegistry::ExitStatus() {
    return Status();
}

}  // namespace vp
