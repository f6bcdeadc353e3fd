#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vp {

// Writes bytes as the whole content of a file, so that a failure leaves no part of them behind:
// they go to a new file beside the target, are flushed to the disk and then take the target's
// place in one step. A full disk or any other failure leaves the target as it was (absent, or
// its old content) and removes the partial file. A target that exists and is not a regular
// file (a device such as /dev/stdout, a pipe) is written directly, every write checked. A
// symbolic link is followed, so the file it points to is replaced. False with a one-line reason
// that names the target when the bytes were not all written.
bool WriteWholeFile(const std::filesystem::path& target, std::string_view bytes,
                    std::string& error);

}  // namespace vp
