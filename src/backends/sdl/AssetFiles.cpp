#include "backends/sdl/AssetFiles.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vp::sdl {

namespace {

std::vector<std::filesystem::path> Roots() {
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("VPOKER_ASSETS"); env != nullptr && *env != '\0')
        roots.emplace_back(env);
    roots.emplace_back(VPOKER_BINARY_ASSETS);
    roots.emplace_back(VPOKER_SOURCE_ASSETS);
    return roots;
}

}  // namespace

std::string FindAsset(std::string_view folder, std::string_view fileName) {
    // Names come from screen files: keep them to one plain file name inside the folder.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos ||
        fileName.find('\\') != std::string_view::npos || fileName == "." || fileName == "..")
        return {};
    std::error_code ec;
    for (const auto& root : Roots()) {
        const auto p = root / folder / fileName;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string SoundDirectory() {
    std::error_code ec;
    for (const auto& root : Roots())
        if (std::filesystem::is_directory(root / "sounds", ec)) return (root / "sounds").string();
    return (std::filesystem::path(VPOKER_BINARY_ASSETS) / "sounds").string();
}

}  // namespace vp::sdl
