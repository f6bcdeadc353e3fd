#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace vp::test {

struct CommandResult {
    int status = -1;
    std::string out;
};

// Runs a shell command line (tests build it from fixed parts) and captures its standard output.
inline CommandResult RunCommand(const std::string& commandLine) {
    CommandResult r;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline std::string Vpoker() {
    return std::string("'") + VPOKER_BIN + "'";
}

}  // namespace vp::test
