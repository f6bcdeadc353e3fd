/*
 * Builds the ordered list of asset roots and finds the first that holds a wanted folder. The list
 * is made anew on each call, so a changed VPOKER_ASSETS counts at the next lookup, while the
 * installed folder is worked out once.
 */
#include "engine/AssetDirectories.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace vp {

namespace {

std::filesystem::path FindInstalled() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty path, which Roots leaves out.
    if (ec || exe.empty()) return {};
    // Folds ".." by text alone: /usr/bin joined with ../share/vpoker becomes /usr/share/vpoker.
    const std::filesystem::path dir =
        (exe.parent_path() / VPOKER_INSTALLED_ASSETS).lexically_normal();
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return dir;
}

}  // namespace

std::filesystem::path AssetDirectories::Installed() {
    // Where the executable lies does not change while it runs.
    static const std::filesystem::path installed = FindInstalled();
    return installed;
}

std::vector<std::filesystem::path> AssetDirectories::Roots() {
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("VPOKER_ASSETS"); env != nullptr && *env != '\0')
        roots.emplace_back(env);
    if (const std::filesystem::path installed = Installed(); !installed.empty())
        roots.push_back(installed);
    roots.emplace_back(VPOKER_BINARY_ASSETS);
    roots.emplace_back(VPOKER_SOURCE_ASSETS);
    return roots;
}

std::filesystem::path AssetDirectories::Folder(std::string_view folder) {
    const std::vector<std::filesystem::path> roots = Roots();
    std::error_code ec;
    for (const auto& root : roots)
        if (std::filesystem::is_directory(root / folder, ec)) return root / folder;
    // The list is never empty, as the two build-time roots are unconditional; the path returned
    // here may not exist.
    return roots.back() / folder;
}

}  // namespace vp
