/*
 * Shows each notification by starting notify-send as a child process and remembering its pid.
 * Notify returns without waiting, so it first calls Reap to collect children that have ended;
 * otherwise they would stay as zombies. The program path and the pid list are statics shared by
 * the whole process.
 */
#include "platform/desktop/DesktopNotifier.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Log.h"

// Handed to posix_spawn so that the child gets this process's environment, which notify-send needs
// to reach the desktop session.
extern char** environ;

namespace vp {

namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// The full path of notify-send on PATH, looked up once.
const std::optional<std::string>& Program() {
    // A missing program is remembered too, so a later change of PATH has no effect until restart.
    static const std::optional<std::string> program = []() -> std::optional<std::string> {
        const char* path = std::getenv("PATH");
        if (path == nullptr) return std::nullopt;
        std::string_view rest(path);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // For "/usr/bin:/bin" this gives "/usr/bin", then "/bin". With no colon left, substr
            // takes the whole remainder and rest becomes empty, which ends the loop.
            std::string dir(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            if (dir.empty()) continue;  // the current directory is never searched
            const std::string candidate = dir + "/notify-send";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return std::nullopt;
    }();
    return program;
}

}  // namespace

bool DesktopNotifier::IsAvailable() {
    return Program().has_value();
}

bool DesktopNotifier::Notify(const std::string& title, const std::string& text) {
    Reap();
    const auto& program = Program();
    if (!program) return false;
    std::string appName = "--app-name=vpoker";
    std::string endOfOptions = "--";
    std::string programArg = *program;
    // argv needs writable char pointers, so the arguments are copied into locals that outlive the
    // spawn call.
    std::string titleArg = title;
    std::string textArg = text;
    std::vector<char*> argv{programArg.data(), appName.data(), endOfOptions.data(),
                            titleArg.data(),   textArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("Desktop notification could not be shown");
        return false;
    }
    Children().push_back(pid);
    return true;
}

void DesktopNotifier::Reap() {
    auto& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // waitpid gives 0 while the child runs, so that pid is kept. Its pid (ended) or -1
        // (nothing to wait for) removes it.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace vp
