#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include "Halyard/FrameworkConfiguration.h"
#include "engine/Culture.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "platform/desktop/LocalNotificationService.h"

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
    sub.add_option("--config", o.configPath,
                   "Configuration file of the framework (default: the built-in one; "
                   "vpoker config --example prints it)")
        ->type_name("FILE");
    sub.add_option_function<int>(
           "--from-notification", [&o](const int& id) { o.fromNotification = id; },
           "Start as if the player had tapped local notification ID (0 to 7)")
        ->type_name("ID");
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
    ConfigurationFile::SetActivePath(
        o.configPath.empty() ? std::nullopt : std::optional<std::filesystem::path>(o.configPath));
    LocalNotificationService::Instance().Reset();
    if (o.fromNotification)
        LocalNotificationService::Instance().SetLaunchNotification(*o.fromNotification);
}

const std::string& ConfigPath() {
    return StoredConfigPath();
}

}  // namespace vp
