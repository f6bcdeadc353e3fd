#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "support/ServiceHelpers.h"

namespace vp::test {

// The status a child returns when it may not mount here (not root, or no mount namespaces):
// the test skips rather than fails.
inline constexpr int kCannotMount = 77;
inline constexpr const char* kCannotMountMessage =
    "mounting a tmpfs in a private mount namespace is not permitted here (it needs root)";

// Runs fn in a child process with a mount table of its own and a tmpfs of sizeKiB mounted at
// dir, so that a test can fill a disk or make it read-only without touching the machine's. The
// mount goes with the child. Returns the child's exit status (kCannotMount: not permitted).
inline int WithTmpfs(const std::filesystem::path& dir, int sizeKiB,
                     const std::function<int()>& fn) {
    return RunInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0) return kCannotMount;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kCannotMount;
        const std::string options = "size=" + std::to_string(sizeKiB) + "k";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return kCannotMount;
        return fn();
    });
}

// The tmpfs at dir (mounted by WithTmpfs) made read-only.
inline bool RemountReadOnly(const std::filesystem::path& dir) {
    return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Fills the file system of dir to the last byte with the file dir/fill, as `dd if=/dev/zero`
// does.
inline void FillDisk(const std::filesystem::path& dir) {
    const int fd = ::open((dir / "fill").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    static const char zeros[4096] = {};
    while (::write(fd, zeros, sizeof zeros) > 0) {
    }
    while (::write(fd, zeros, 1) > 0) {
    }
    ::close(fd);
}

// In a child: says on standard error which check failed and gives the status to return.
inline int ChildFailure(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: failed in the child: %s\n", file, line, what);
    return 1;
}

}  // namespace vp::test

// In a child run by WithTmpfs or RunInChild: returns 1 (saying why) when cond does not hold.
#define CHILD_CHECK(cond) \
    if (!(cond)) return ::vp::test::ChildFailure(__FILE__, __LINE__, #cond)
