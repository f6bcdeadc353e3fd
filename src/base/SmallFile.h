#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vp {

// A file the program reads whole (a paytable, a screen, a configuration, a script), read at
// most maxBytes + 1 bytes far, so that a device such as /dev/zero or a huge file is refused
// without filling the memory. A directory is refused before it is opened.
struct SmallFile {
    enum class Problem { None, Missing, Directory, Unreadable, TooLarge };

    std::string text;  // the whole file when problem is None
    Problem problem = Problem::None;
    std::string reason;  // the system's words for Missing and Unreadable ("Permission denied")

    bool ok() const { return problem == Problem::None; }
    // What went wrong in a few words, for a message that names the file itself: "it does not
    // exist", "it is a directory", "Permission denied", "it is larger than 1024 KB".
    std::string Why(std::size_t maxBytes) const;
};

SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace vp
