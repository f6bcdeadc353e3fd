#include "engine/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace vp {

namespace {
std::filesystem::path& Dir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path DefaultDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "vpoker";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vpoker";
    }
    return std::filesystem::temp_directory_path() / "vpoker";
}
}  // namespace

void DataDirectory::Set(const std::filesystem::path& dir) {
    Dir() = dir;
}

const std::filesystem::path& DataDirectory::Get() {
    std::filesystem::path& d = Dir();
    if (d.empty()) d = DefaultDir();
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    return d;
}

}  // namespace vp
