#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace vp {

struct FrameworkConfiguration;

// The options every entry point that runs the game takes (script, play, autoplay, ...).
struct CommonOptions {
    std::optional<std::uint64_t> seed;  // --seed: repeatable runs; none: seeded from the system
    std::string dataDir;                // --data-dir: "" is $XDG_DATA_HOME/vpoker, or a fresh one
    std::string configPath;             // --config: "" is the built-in configuration
    // What the --config file held, read and checked when the command line was read (null when
    // no file was given, or when the options were filled in by hand: the start-up reads the
    // file then).
    std::shared_ptr<const FrameworkConfiguration> configuration;
    std::optional<int> fromNotification;  // --from-notification: the app was opened from it
};

// The ids of the local notifications: 0 the coin gift, 1 to 7 the re-engagement ones.
inline constexpr int kLastNotificationId = 7;

// Reads a --config file and makes the checks of the framework start-up on it. Returns the
// line that refuses it, naming the file ("" when it can be used, with out filled): a file that
// cannot be read or parsed, is too large, or would stop the start-up, in the words the start-up
// would log.
std::string CheckConfigurationFile(const std::string& file, FrameworkConfiguration& out);

// The files of the data directory.
inline constexpr const char* kStoreFileName = "prefs.sqlite";
inline constexpr const char* kLogFileName = "vpoker.log";

// Where a run without --data-dir keeps its store: the player's own directory, or a fresh one
// made for the run (tools that play on their own: scripts, screenshots, autoplay).
enum class DefaultDataDir { Player, Fresh };

// Adds --seed, --data-dir, --config and --from-notification to a subcommand, filling o when it
// is parsed. A bad seed, a notification id outside 0 to 7 and a --config file that
// CheckConfigurationFile refuses are refused as the command line is read (exit status 2).
void AddCommonOptions(CLI::App& sub, CommonOptions& o,
                      DefaultDataDir dataDirDefault = DefaultDataDir::Player);

// A fresh, empty data directory in the temporary folder for one run, removed with everything
// in it when the run ends. Path() is "" when none could be made.
class FreshDataDir {
  public:
    explicit FreshDataDir(const char* command);
    ~FreshDataDir();
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// For a run that plays on its own: when o names no data directory, makes a fresh one, points o
// at it and returns it (it lives as long as the returned object); null when o names one. A
// directory that cannot be made is said on standard error, as "vpoker COMMAND: ...", and ok is
// set to false.
std::unique_ptr<FreshDataDir> FreshDataDirUnlessGiven(CommonOptions& o, const char* command,
                                                      bool& ok);

// The exit status of a run refused because another vpoker holds its data directory.
inline constexpr int kDataDirectoryInUseStatus = 3;

// The start-up shared by every entry point, in this order: the data directory (created when
// missing) and its lock (a second game on a directory in use is refused: a line on standard
// error and exit status kDataDirectoryInUseStatus), the log file vpoker.log there, the preference
// store prefs.sqlite there, the random generator (the seed given, or one from the system), the
// culture from the environment, the configuration (the one read from --config, or the path for
// the framework start-up to read) and the notification the app was opened from (handed to the
// local-notification service); then a line with the seed, the culture, the directory and the
// assets folder goes to the log file. Never throws; problems with the files are logged and the
// run goes on (see Preferences, Log). May be called again, e.g. by tests.
// With the log file, the shared hand detector's warnings go to the log as well.
void ApplyCommonOptions(const CommonOptions& o);

// The --config path of the last ApplyCommonOptions ("" when none was given).
const std::string& ConfigPath();

// A --size value, "540x960", as width and height of at least minWidth x minHeight and at most
// 8192 each; false when it is not that.
bool ParseSize(const std::string& text, int minWidth, int minHeight, int& w, int& h);

}  // namespace vp
