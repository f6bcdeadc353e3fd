#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include "engine/Culture.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"

namespace vp {

namespace {
std::string& StoredConfigPath() {
    static std::string path;
    return path;
}
}  // namespace

void AddCommonOptions(CLI::App& sub, CommonOptions& o) {
    sub.add_option_function<std::uint64_t>(
           "--seed", [&o](const std::uint64_t& v) { o.seed = v; },
           "Seed of the random generator, for repeatable runs (default: from the system)")
        ->type_name("S");
    sub.add_option("--data-dir", o.dataDir,
                   "Directory of the preference store and the log (default: $XDG_DATA_HOME/vpoker)")
        ->type_name("DIR");
    sub.add_option("--config", o.configPath, "Configuration file of the framework")
        ->type_name("FILE");
}

void ApplyCommonOptions(const CommonOptions& o) {
    DataDirectory::Set(o.dataDir);
    DataDirectory::Get();
    Log::OpenFile(DataDirectory::File("vpoker.log").string());
    Preferences::Open(DataDirectory::File("prefs.sqlite").string());
    if (o.seed) {
        Random::Seed(*o.seed);
    } else {
        Random::SeedFromSystem();
    }
    Culture::SetFromEnvironment();
    StoredConfigPath() = o.configPath;
}

const std::string& ConfigPath() {
    return StoredConfigPath();
}

}  // namespace vp
