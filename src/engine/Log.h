#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vp {

enum class LogLevel { Log, Warning, Error };

// The platform log: plain lines at the log, warning and error levels, to standard error and,
// once a file is opened, to the log file in the data directory as well (each line there starts
// with the local date and time). Safe to call from any thread.
class Log {
  public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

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
    static void SetConsoleLevel(LogLevel level);

    // Every line also goes to this callback while one is set (tests read the log this way);
    // an empty function removes it. The callback must not log.
    using Listener = std::function<void(LogLevel level, std::string_view message)>;
    static void SetListener(Listener listener);
};

}  // namespace vp
