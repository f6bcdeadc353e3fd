#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vp {

enum class LogLevel { Log, Warning, Error };

// The platform log: plain lines at the log, warning and error levels, to the log file in the
// data directory once one is open (each line there starts with the local date and time), and
// to standard error. The console shows what a player can act on, the warnings and errors; the
// log level's lines (what the framework and the stand-ins are doing) go to the file only,
// unless the console is verbose or no file could be opened. Safe to call from any thread.
class Log {
  public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // A line at any level that the player can do nothing about (which platform the framework
    // took, the sound system's own chatter): the file, and the console only when verbose.
    static void Detail(LogLevel level, std::string_view message);

    // A line for the log file only (run headers such as the seed of a run); dropped while no
    // file is open. Listeners see it too.
    static void WriteToFile(LogLevel level, std::string_view message);

    // Also append every line to this file (empty path: stop). Failures to open are reported
    // on standard error and logging goes on there. A file already over 1 MiB is first renamed
    // to "<path>.1" (replacing the one before), so the log never grows without bound.
    static void OpenFile(const std::string& path);
    // The file lines go to; "" when none is open.
    static std::string FilePath();
    // Lines below this level are not written to standard error (the file gets all of them).
    // Warning unless set.
    static void SetConsoleLevel(LogLevel level);
    // Verbose: every line goes to standard error too, whatever the console level.
    static void SetVerbose(bool verbose);
    static bool Verbose();

    // Every line also goes to this callback while one is set (tests read the log this way);
    // an empty function removes it. The callback must not log.
    using Listener = std::function<void(LogLevel level, std::string_view message)>;
    static void SetListener(Listener listener);
};

}  // namespace vp
