/*
 * Reads a whole file into memory under a size limit and reports failures as a Problem value rather
 * than an exception of its own. ReadSmallFile opens first and then inspects the open descriptor,
 * so the checks and the reads concern the same file. Why later turns the stored problem into
 * words.
 */
#include "base/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vp {

namespace {

// Closes the descriptor when the read ends, however it ends.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

SmallFile Failed(SmallFile::Problem problem, int error = 0) {
    SmallFile f;
    f.problem = problem;
    if (error != 0) f.reason = std::strerror(error);
    return f;
}

}  // namespace

std::string SmallFile::Why(std::size_t maxBytes) const {
    switch (problem) {
        case Problem::None:
            return "";
        case Problem::Missing:
            return "it does not exist";
        case Problem::Directory:
            return "it is a directory";
        case Problem::Unreadable:
            return reason;
        case Problem::TooLarge:
            // Whole megabytes read as MB, so 2097152 gives "2 MB" while 1572864 gives "1536 KB".
            if (maxBytes >= 1024 * 1024 && maxBytes % (1024 * 1024) == 0)
                return "it is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
            return "it is larger than " + std::to_string(maxBytes / 1024) + " KB";
    }
    return reason;
}

SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a pipe nobody writes to does not hang; reads are made blocking again.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT) return Failed(SmallFile::Problem::Missing, error);
        if (error == EISDIR) return Failed(SmallFile::Problem::Directory);
        return Failed(SmallFile::Problem::Unreadable, error);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failed(SmallFile::Problem::Unreadable, errno);
    // Opening a directory read-only normally succeeds, so it is recognised here.
    if (S_ISDIR(st.st_mode)) return Failed(SmallFile::Problem::Directory);
    // An early refusal for regular files only; pipes and devices have no meaningful size here, so
    // the loop below does the counting for them.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return Failed(SmallFile::Problem::TooLarge);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    SmallFile f;
    std::array<char, 16384> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0) {
            const int error = errno;
            // A signal interrupted the read before any data arrived; try again.
            if (error == EINTR) continue;
            if (error == EISDIR) return Failed(SmallFile::Problem::Directory);
            return Failed(SmallFile::Problem::Unreadable, error);
        }
        if (n == 0) break;
        // Checked before appending, so text never exceeds maxBytes: with a limit of 10, ten bytes
        // pass and an eleventh is refused. It also catches a file that grew after fstat. The
        // partial text is dropped, as Failed returns a fresh result.
        if (f.text.size() + static_cast<std::size_t>(n) > maxBytes)
            return Failed(SmallFile::Problem::TooLarge);
        f.text.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return f;
}

}  // namespace vp
