#pragma once

#include <string>
#include <string_view>

namespace vp {

enum class LogLevel { Log, Warning, Error };

// The platform log: plain lines at the log, warning and error levels, to standard error and,
// once a file is opened, to the log file in the data directory as well.
class Log {
  public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Also append every line to this file (empty path: stop). Failures to open are reported
    // on standard error and logging goes on there.
    static void OpenFile(const std::string& path);
    // Lines below this level are not written to standard error (the file gets all of them).
    static void SetConsoleLevel(LogLevel level);
};

}  // namespace vp
