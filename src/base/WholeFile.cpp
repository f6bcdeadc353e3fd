#include "base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vp {

namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string CannotWrite(const fs::path& target, int error) {
    return "cannot write " + target.string() + ": " + std::strerror(error);
}

// Writes straight into a device or pipe: there is nothing to replace.
bool WriteInPlace(const fs::path& target, std::string_view bytes, std::string& error) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_TRUNC);
    if (fd < 0) {
        error = CannotWrite(target, errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        error = CannotWrite(target, errno);
        return false;
    }
    if (!written) error = CannotWrite(target, writeError);
    return written;
}

}  // namespace

bool WriteWholeFile(const fs::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) target = resolved;
    }
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) {
        error = "cannot write " + path.string() + ": it is a directory";
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status))
        return WriteInPlace(target, bytes, error);

    // A name of its own beside the target, on the same filesystem so that the rename is one
    // step; made with O_EXCL, so an existing file is never taken over.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string stem = ".";
    stem += target.filename().string();
    stem += ".part-" + std::to_string(::getpid()) + "-";
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = dir / (stem + std::to_string(attempt));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = CannotWrite(path, errno);
        return false;
    }
    int failure = 0;
    // Flushed before the rename, so that a crash cannot leave the target empty. A filesystem
    // that has nothing to flush says EINVAL.
    if (!WriteAll(fd, bytes) || (::fsync(fd) != 0 && errno != EINVAL)) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        error = CannotWrite(path, failure);
        return false;
    }
    return true;
}

}  // namespace vp
