#include "platform/desktop/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/AsciiCase.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "services/OnlineSettings.h"

extern char** environ;

namespace vp {

namespace {

constexpr std::size_t kMaxUrlLength = 8192;
constexpr const char* kDefaultProgram = "xdg-open";

struct OpenerState {
    std::string program;  // "": the one of the run's online settings
    UrlOpener::Launcher launcher;
};

OpenerState& State() {
    return EngineContext::Current().Get<OpenerState>();
}

// Failures wait here for the main thread; the opener's own end is seen on another thread.
constexpr std::size_t kKeptFailures = 4;
struct Failures {
    std::mutex mutex;
    std::vector<std::string> lines;
};

// The run's list (the engine context); the reaper thread holds on to the list of the run that
// started it.
struct FailureSlot {
    std::shared_ptr<Failures> list = std::make_shared<Failures>();
};

std::shared_ptr<Failures> FailureList() {
    return EngineContext::Current().Get<FailureSlot>().list;
}

void Report(Failures& f, std::string line) {
    std::lock_guard lock(f.mutex);
    if (f.lines.size() >= kKeptFailures) f.lines.erase(f.lines.begin());
    f.lines.push_back(std::move(line));
}

// The start of a link for log lines and the screen: enough to tell which page it was, never a
// whole query.
std::string Shown(std::string_view url) {
    const auto cut = url.find_first_of("?#");
    std::string_view head = url.substr(0, std::min<std::size_t>(cut, 120));
    std::string out;
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    return out;
}

bool Spawn(const std::string& program, const std::string& url) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warning("Cannot start the URL opener " + program + ": " + std::strerror(rc));
        Report(*FailureList(), "No browser could open " + Shown(url));
        return false;
    }
    // The opener usually hands the link on and ends at once; reap it off the main thread so
    // that it leaves no zombie, and report a failure it ends with.
    try {
        std::thread([pid, program, shown = Shown(url), failures = FailureList()] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if ((WIFEXITED(status) && WEXITSTATUS(status) != 0) || WIFSIGNALED(status)) {
                Log::Warning("The URL opener " + program + " failed with status " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
                Report(*failures, "No browser could open " + shown);
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the opener is left to be reaped when the game ends.
    }
    return true;
}

}  // namespace

std::string UrlOpener::Check(std::string_view url) {
    if (url.empty()) return "empty link";
    if (url.size() > kMaxUrlLength) return "link too long";
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return "link with a space or control character";
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return "link without a scheme";
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.rfind("//", 0) != 0) return "web link without a host";
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        const std::string_view host = authority.substr(authority.rfind('@') + 1);
        if (host.empty() || host.front() == ':') return "web link without a host";
        return {};
    }
    if (scheme == "mailto") {
        if (rest.empty()) return "mail link without an address";
        return {};
    }
    return "scheme \"" + scheme + "\" is not allowed (only http, https and mailto)";
}

bool UrlOpener::Open(std::string_view url) {
    if (const std::string refused = Check(url); !refused.empty()) {
        Log::Warning("Link not opened (" + refused + "): " + Shown(url));
        Report(*FailureList(), "This link cannot be opened (" + refused + ")");
        return false;
    }
    const OpenerState& s = State();
    const std::string link(url);
    if (s.launcher) {
        if (s.launcher(link)) return true;
        Report(*FailureList(), "No browser could open " + Shown(url));
        return false;
    }
    return Spawn(Program(), link);
}

std::vector<std::string> UrlOpener::TakeFailures() {
    Failures& f = *FailureList();
    std::lock_guard lock(f.mutex);
    std::vector<std::string> out;
    out.swap(f.lines);
    return out;
}

void UrlOpener::SetProgram(std::string program) {
    State().program = std::move(program);
}

std::string UrlOpener::Program() {
    if (const std::string& set = State().program; !set.empty()) return set;
    const std::string& configured = OnlineSettings::Current().urlOpener;
    return configured.empty() ? std::string(kDefaultProgram) : configured;
}

void UrlOpener::SetLauncher(Launcher launcher) {
    State().launcher = std::move(launcher);
}

}  // namespace vp
