#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace vp {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Log;
    ~LogState() {
        if (file != nullptr) std::fclose(file);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int n = static_cast<int>(message.size());
    if (level >= s.consoleLevel) std::fprintf(stderr, "%s%.*s\n", Prefix(level), n, message.data());
    if (s.file != nullptr) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), n, message.data());
        std::fflush(s.file);
    }
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return;
    s.file = std::fopen(path.c_str(), "a");
    if (s.file == nullptr) std::fprintf(stderr, "warning: cannot open log file %s\n", path.c_str());
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

}  // namespace vp
