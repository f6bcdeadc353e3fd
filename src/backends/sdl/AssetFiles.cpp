#include "backends/sdl/AssetFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/AssetDirectories.h"

namespace vp::sdl {

namespace {

std::vector<std::filesystem::path> Roots() {
    return AssetDirectories::Roots();
}

}  // namespace

std::string FindAsset(std::string_view folder, std::string_view fileName) {
    // Names come from screen files: a relative path inside the folder ("cards/back.png"),
    // never one that climbs out of it or starts at the root.
    if (fileName.empty() || fileName.front() == '/' ||
        fileName.find('\\') != std::string_view::npos ||
        fileName.find('\0') != std::string_view::npos)
        return {};
    for (std::size_t at = 0; at <= fileName.size();) {
        const std::size_t end = std::min(fileName.find('/', at), fileName.size());
        const std::string_view part = fileName.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") return {};
        at = end + 1;
    }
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
