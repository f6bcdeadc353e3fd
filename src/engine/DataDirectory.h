#pragma once

#include <filesystem>

namespace vp {

// Where the store, the log and the other files of this user live: the --data-dir given, or
// $XDG_DATA_HOME/vpoker (when that is an absolute path, as the XDG rules want), or
// ~/.local/share/vpoker. Created on first use; a directory that cannot be created is reported
// once in the log, and the files in it then fail to open in their own ways (the store falls back
// to memory, the log to standard error).
class DataDirectory {
  public:
    // An empty path goes back to the default.
    static void Set(const std::filesystem::path& dir);
    static const std::filesystem::path& Get();
    // A file inside the data directory.
    static std::filesystem::path File(const char* name) { return Get() / name; }
    // The default, from the environment as it is now.
    static std::filesystem::path Default();
};

}  // namespace vp
