/*
 * Keeps one directory path in the current engine context and creates the directory the first time
 * it is asked for. Set only records a path and clears the ensured flag; the next Get fills an
 * empty path from the environment and makes the directory. One mutex guards the path and the flag.
 */
#include "engine/DataDirectory.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

namespace {
struct DirState {
    std::mutex mutex;
    std::filesystem::path dir;
    bool ensured = false;
};
DirState& State() {
    return EngineContext::Current().Get<DirState>();
}
}  // namespace

std::filesystem::path DataDirectory::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "vpoker";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vpoker";
    }
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return (ec ? std::filesystem::path("/tmp") : tmp) / "vpoker";
}

void DataDirectory::Set(const std::filesystem::path& dir) {
    DirState& s = State();
    std::lock_guard lock(s.mutex);
    s.dir = dir;
    s.ensured = false;
}

const std::filesystem::path& DataDirectory::Get() {
    DirState& s = State();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        if (s.dir.empty()) s.dir = Default();
        if (!s.ensured) {
            // Set before the attempt, so a failure is neither retried nor reported again until Set
            // clears the flag.
            s.ensured = true;
            std::error_code ec;
            std::filesystem::create_directories(s.dir, ec);
            if (ec || !std::filesystem::is_directory(s.dir, ec)) {
                failure = "cannot create the data directory " + s.dir.string() +
                          (ec ? " (" + ec.message() + ")" : std::string(" (not a directory)"));
            }
        }
    }
    // Logged after the mutex is released: the log lives in this directory, and a call back into
    // Get would deadlock.
    if (!failure.empty()) Log::Warning(failure);
    return s.dir;
}

}  // namespace vp
