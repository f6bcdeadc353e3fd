#include "engine/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "base/PrintableText.h"
#include "engine/EngineContext.h"

namespace vp {

namespace {

constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    LogLevel consoleLevel = LogLevel::Warning;
    bool verbose = false;
    // A log file was asked for and could not be opened: its lines go to the console instead.
    bool fileFailed = false;
    Log::Listener listener;
    ~LogState() {
        if (file != nullptr) std::fclose(file);
    }
};

LogState& State() {
    return EngineContext::Current().Get<LogState>();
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

// Wall-clock time of the line (not the game's pinnable clock: the log tells when it happened).
std::string Stamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace

namespace {
// Where a line may go besides the file.
enum class Console { Usual, OnlyVerbose, Never };

// Whether a message can go out as it is: plain printable ASCII.
bool Plain(std::string_view message) {
    for (const char c : message) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7f) return false;
    }
    return true;
}

void WriteLine(LogLevel level, std::string_view message, Console console) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // One line each, whatever the message quotes: a value read from the store or a file may
    // hold line breaks or a terminal's escape sequences, which are shown escaped.
    const bool plain = Plain(message);
    const std::string escaped = plain ? std::string() : EscapedText(message);
    const std::string_view line = plain ? message : std::string_view(escaped);
    const auto put = [&](std::FILE* f, const std::string& head) {
        std::fwrite(head.data(), 1, head.size(), f);
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fflush(f);
    };
    const bool shown =
        console != Console::Never &&
        (s.verbose || (console == Console::Usual && (level >= s.consoleLevel || s.fileFailed)));
    if (shown) put(stderr, Prefix(level));
    if (s.file != nullptr) put(s.file, Stamp() + " " + Prefix(level));
    if (s.listener) s.listener(level, message);
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    WriteLine(level, message, Console::Usual);
}

void Log::Detail(LogLevel level, std::string_view message) {
    WriteLine(level, message, Console::OnlyVerbose);
}

void Log::WriteToFile(LogLevel level, std::string_view message) {
    WriteLine(level, message, Console::Never);
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
    s.path.clear();
    s.fileFailed = false;
    if (path.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) > kRotateBytes && !ec) {
        std::filesystem::rename(path, path + ".1", ec);
    }
    // "e": not inherited by programs this one starts.
    s.file = std::fopen(path.c_str(), "ae");
    if (s.file == nullptr) {
        std::fprintf(stderr, "warning: cannot open log file %s\n", path.c_str());
        s.fileFailed = true;
        return;
    }
    s.path = path;
}

std::string Log::FilePath() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Log::SetVerbose(bool verbose) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

bool Log::Verbose() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.verbose;
}

void Log::SetListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

}  // namespace vp
