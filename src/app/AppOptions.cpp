/*
 * Turns the command line options that the game's entry points share into engine state. Parsing
 * fills a CommonOptions and refuses an unusable configuration file on the spot; a run that plays
 * on its own can then have its options pointed at a temporary directory, and ApplyCommonOptions
 * finally sets up the engine from the result. The temporary directory must therefore be in the
 * options before they are applied, and its owner must outlive the run. The configuration path is
 * kept in the engine context, where ConfigPath reads it back.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <stdlib.h>

#include "Halyard/FrameworkConfiguration.h"
#include "Halyard/HLYConfiguration.h"
#include "app/OptionChecks.h"
#include "base/PrintableText.h"
#include "engine/AssetDirectories.h"
#include "engine/Culture.h"
#include "engine/DataDirectory.h"
#include "engine/DataDirectoryLock.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "platform/desktop/LocalNotificationService.h"

namespace vp {

namespace {
// The --config path of the run (the engine context).
struct RunConfigPath {
    std::string path;
};
// Returns a reference into the current engine context, so ApplyCommonOptions can write through it
// and each context keeps its own path.
std::string& StoredConfigPath() {
    return EngineContext::Current().Get<RunConfigPath>().path;
}
}  // namespace

std::string CheckConfigurationFile(const std::string& file, FrameworkConfiguration& out) {
    try {
        // A load that throws leaves out unassigned, and the exception's text becomes the refusal.
        out = ConfigurationFile::Load(file);
    } catch (const std::exception& e) {
        return e.what();
    }
    // By now out is already filled, so a caller must judge by the returned line and not by the
    // contents of out.
    if (const auto stop = HLYConfiguration::FindStop(out))
        return PrintableText(file, 200) +
               " cannot be used: " + HLYConfiguration::StopLine(stop->message);
    return "";
}

// The options bind to o by reference, so o must stay alive and in place until the command line has
// been parsed.
void AddCommonOptions(CLI::App& sub, CommonOptions& o, DefaultDataDir dataDirDefault) {
    AddSeedOption(sub, o.seed,
                  "Seed of the random generator, for repeatable runs (default: from the system)");
    // dataDirDefault changes only this help text; the fresh directory itself comes from
    // FreshDataDirUnlessGiven.
    sub.add_option("--data-dir", o.dataDir,
                   dataDirDefault == DefaultDataDir::Player
                       ? "Directory of the preference store and the log (default: "
                         "$XDG_DATA_HOME/vpoker)"
                       : "Directory of the preference store and the log, which stays (default: "
                         "a fresh one for this run, removed afterwards)")
        ->type_name("DIR");
    // Read at once: a file that was asked for and cannot be used stops the run before it
    // starts, rather than leaving the game on the built-in configuration.
    sub.add_option_function<std::string>(
           "--config",
           [&o](const std::string& file) {
               // Loaded into a separate object, so o gets the path and its configuration together,
               // or neither when the file is refused.
               auto read = std::make_shared<FrameworkConfiguration>();
               const std::string refusal = CheckConfigurationFile(file, *read);
               if (!refusal.empty()) throw CLI::ValidationError("--config", refusal);
               o.configPath = file;
               o.configuration = std::move(read);
           },
           "Configuration file of the framework (default: the built-in one; "
           "vpoker config --example prints it)")
        ->type_name("FILE");
    // Set through a function so that the optional stays empty without the option: 0 is a valid id
    // and cannot mean "none".
    sub.add_option_function<int>(
           "--from-notification", [&o](const int& id) { o.fromNotification = id; },
           "Start as if the player had tapped local notification ID (0 to 7)")
        ->type_name("ID")
        ->check(WholeNumberIn(0, kLastNotificationId));
}

FreshDataDir::FreshDataDir(const char* command) {
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    std::string tmpl = ((ec ? std::filesystem::path("/tmp") : temp) /
                        (std::string("vpoker-") + command + "-XXXXXX"))
                           .string();
    // mkdtemp replaces the six X's in the string's own buffer, so "vpoker-autoplay-XXXXXX" becomes
    // the real name. On failure path_ stays empty, which the destructor checks before removing
    // anything.
    if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
}

FreshDataDir::~FreshDataDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<FreshDataDir> FreshDataDirUnlessGiven(CommonOptions& o, const char* command,
                                                      bool& ok) {
    // Null is returned both for a directory already given and for a failure; only ok tells them
    // apart.
    ok = true;
    if (!o.dataDir.empty()) return nullptr;
    auto fresh = std::make_unique<FreshDataDir>(command);
    if (fresh->Path().empty()) {
        std::fprintf(stderr, "vpoker %s: cannot make a temporary data directory\n", command);
        ok = false;
        return nullptr;
    }
    o.dataDir = fresh->Path();
    return fresh;
}

void ApplyCommonOptions(const CommonOptions& o) {
    // Made absolute at once, so that the files stay where they were asked for.
    std::error_code ec;
    const std::filesystem::path given =
        o.dataDir.empty() ? std::filesystem::path() : std::filesystem::absolute(o.dataDir, ec);
    // When the path cannot be made absolute, it is used as it was given.
    DataDirectory::Set(ec ? std::filesystem::path(o.dataDir) : given);
    DataDirectory::Get();
    // A second game on the same directory would overwrite the first one's bankroll with its
    // own: it does not start.
    if (std::string holder; !DataDirectoryLock::Acquire(DataDirectory::Get(), holder)) {
        // The temporary string built for the process number lives until the call ends, so its
        // c_str() stays valid while printing.
        std::fprintf(stderr,
                     "vpoker: the data directory %s is in use by another vpoker%s; close that "
                     "one first, or give this one another --data-dir\n",
                     DataDirectory::Get().c_str(),
                     holder.empty() ? "" : (" (process " + holder + ")").c_str());
        std::exit(kDataDirectoryInUseStatus);
    }
    Log::OpenFile(DataDirectory::File(kLogFileName).string());
    Preferences::Open(DataDirectory::File(kStoreFileName).string());
    // Tests for presence, not value, so --seed 0 is a real seed.
    if (o.seed) {
        Random::Seed(*o.seed);
    } else {
        Random::SeedFromSystem();
    }
    Culture::SetFromEnvironment();
    StoredConfigPath() = o.configPath;
    // A configuration checked during parsing is used as it is, without reading the file again.
    // Options filled in by hand have only a path, which is passed on below; no path at all becomes
    // nullopt.
    if (!o.configPath.empty() && o.configuration) {
        ConfigurationFile::SetActive(o.configPath, *o.configuration);
    } else {
        ConfigurationFile::SetActivePath(o.configPath.empty()
                                             ? std::nullopt
                                             : std::optional<std::filesystem::path>(o.configPath));
    }
    if (o.fromNotification)
        LocalNotificationService::Instance().SetLaunchNotification(*o.fromNotification);
    // The run's header in the log file, so that a run seeded from the system can be replayed.
    // Where its screens come from tells an installed program from one in its build tree.
    Log::WriteToFile(LogLevel::Log, "run: seed " + std::to_string(Random::CurrentSeed()) +
                                        ", culture " + Culture::Name() + ", data directory " +
                                        DataDirectory::Get().string() + ", assets " +
                                        AssetDirectories::Folder("screens").parent_path().string());
}

const std::string& ConfigPath() {
    return StoredConfigPath();
}

bool ParseSize(const std::string& text, int minWidth, int minHeight, int& w, int& h) {
    char x = 0;
    std::istringstream in(text);
    // "540x960" reads as 540, 'x', 960 and ends exactly at the end of the text; "540x960p" leaves
    // a character over and is refused. w and h may be overwritten even when the result is false.
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || !in.eof()) return false;
    return w >= minWidth && h >= minHeight && w <= 8192 && h <= 8192;
}

}  // namespace vp
