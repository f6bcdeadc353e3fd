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
    int fd = -1;     // vpoker.lock, when it is a file
    int dirFd = -1;  // the directory itself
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

// The holder named in the lock file, when there is a lock file to read.
std::string HolderFromFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    std::string holder = ReadHolder(fd);
    ::close(fd);
    return holder;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

bool DataDirectoryLock::Acquire(const std::filesystem::path& dir, std::string& holder) {
    holder.clear();
    LockState& s = State();
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(dir, ec);
    const std::filesystem::path where = ec ? dir : canonical;
    if ((s.fd >= 0 || s.dirFd >= 0) && s.dir == where) return true;
    const std::filesystem::path file = where / kFileName;

    // The directory itself is locked first: whatever is put in the lock file's place (a
    // directory, a pipe, a link), a second game on this directory is still refused.
    int dirFd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0 && ::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        CloseFd(dirFd);
        if (busy) {
            holder = HolderFromFile(file);
            return false;
        }
        // A file system without locks on directories: the lock file alone, as before.
    }

    // The lock file too, which names the holder for the one refused, and which a game that
    // locks only the file also takes.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // Not a file, or a directory that cannot be written: the directory's own lock is the
        // one that counts. Without that either there is no store on disk to protect (a
        // directory that cannot hold a lock cannot hold the store either).
        Release();
        s.dirFd = dirFd;
        s.dir = dirFd >= 0 ? where : std::filesystem::path();
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        holder = busy ? ReadHolder(fd) : std::string();
        ::close(fd);
        if (busy) {
            CloseFd(dirFd);
            return false;
        }
        Release();
        s.dirFd = dirFd;
        s.dir = dirFd >= 0 ? where : std::filesystem::path();
        return true;
    }
    Release();
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    s.fd = fd;
    s.dirFd = dirFd;
    s.dir = where;
    return true;
}

void DataDirectoryLock::Release() {
    LockState& s = State();
    CloseFd(s.fd);
    CloseFd(s.dirFd);
    s.dir.clear();
}

const std::filesystem::path& DataDirectoryLock::Held() {
    return State().dir;
}

}  // namespace vp
