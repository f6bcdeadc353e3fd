#include "engine/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vp {

namespace {

struct LockState {
    int fd = -1;
    std::filesystem::path dir;
};

LockState& State() {
    static LockState s;
    return s;
}

std::string ReadHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string pid(buf, static_cast<std::size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    for (const char c : pid)
        if (c < '0' || c > '9') return {};
    return pid;
}

}  // namespace

bool DataDirectoryLock::Acquire(const std::filesystem::path& dir, std::string& holder) {
    holder.clear();
    LockState& s = State();
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(dir, ec);
    const std::filesystem::path where = ec ? dir : canonical;
    if (s.fd >= 0 && s.dir == where) return true;

    const std::filesystem::path file = where / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // A directory that cannot hold the lock cannot hold the store either: the store falls
        // back to memory there, and there is no bankroll on disk to protect.
        Release();
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        holder = busy ? ReadHolder(fd) : std::string();
        ::close(fd);
        if (!busy) {
            Release();
            return true;
        }
        return false;
    }
    Release();
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    s.fd = fd;
    s.dir = where;
    return true;
}

void DataDirectoryLock::Release() {
    LockState& s = State();
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.dir.clear();
}

const std::filesystem::path& DataDirectoryLock::Held() {
    return State().dir;
}

}  // namespace vp
