#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vp {

// Each subcommand lives in its own source and registers itself here, so adding a command needs
// no edit elsewhere. A command's callback reports its exit status through SetExitStatus.
class CommandRegistry {
  public:
    using Setup = std::function<void(CLI::App& app)>;

    struct Registrar {
        Registrar(int order, Setup setup);
    };

    // Adds every registered command to the app, in order.
    static void AddAll(CLI::App& app);

    static void SetExitStatus(int status);
    static int ExitStatus();
};

}  // namespace vp

#define VP_CONCAT_INNER(a, b) a##b
#define VP_CONCAT(a, b) VP_CONCAT_INNER(a, b)
// Registers a function void(CLI::App&) that adds one subcommand; order sorts the help text.
#define VP_REGISTER_COMMAND(order, fn) \
    static const ::vp::CommandRegistry::Registrar VP_CONCAT(vpRegistrar_, __LINE__)(order, fn)
