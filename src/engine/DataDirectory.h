#pragma once

#include <filesystem>

namespace vp {

// Where the store, the log and the other files of this user live: the --data-dir given, or
// $XDG_DATA_HOME/vpoker, or ~/.local/share/vpoker. Created on first use.
class DataDirectory {
  public:
    static void Set(const std::filesystem::path& dir);
    static const std::filesystem::path& Get();
    // A file inside the data directory.
    static std::filesystem::path File(const char* name) { return Get() / name; }
};

}  // namespace vp
