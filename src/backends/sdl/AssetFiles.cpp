/*
 * Turns asset names into paths by trying the asset roots in order, the first hit winning, and
 * reads and parses configuration text. ReadConfigAsset finds and loads the text, and
 * ParseConfigText makes JSON of such text. Failures come back as empty values, with a logged
 * warning from the reader or an entry in the caller's problem list from the parser.
 */
#include "backends/sdl/AssetFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/SmallFile.h"
#include "engine/AssetDirectories.h"
#include "engine/JsonExcerpt.h"
#include "engine/Log.h"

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
    // The loop runs while at <= size, so a trailing slash is caught too: for "cards/" the second
    // pass starts at 6 and sees an empty part, which is refused.
    for (std::size_t at = 0; at <= fileName.size();) {
        const std::size_t end = std::min(fileName.find('/', at), fileName.size());
        const std::string_view part = fileName.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") return {};
        at = end + 1;
    }
    std::error_code ec;
    for (const auto& root : Roots()) {
        const auto p = root / folder / fileName;
        // The error_code overload keeps a missing or unreadable root from throwing; the search
        // goes on to the next one.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::string> ReadConfigAsset(std::string_view fileName, std::size_t maxBytes,
                                           std::string_view withoutIt, std::string& path) {
    // The caller's path is overwritten even on failure: empty when nothing was found, the file's
    // path when reading failed.
    path = FindAsset("config", fileName);
    if (path.empty()) {
        Log::Warning(std::string("no ")
                         .append(fileName)
                         .append(" in the assets' config: ")
                         .append(withoutIt));
        return std::nullopt;
    }
    SmallFile read = ReadSmallFile(path, maxBytes);
    if (!read.ok()) {
        Log::Warning(path + " cannot be read (" + read.Why(maxBytes) +
                     "): " + std::string(withoutIt));
        return std::nullopt;
    }
    return std::move(read.text);
}

std::optional<nlohmann::json> ParseConfigText(std::string_view text, const std::string& source,
                                              std::vector<std::string>& problems) {
    try {
        // The last two arguments let the parser throw on bad input, which is caught below, and
        // skip comments.
        nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
        if (JsonDepth(doc) <= kMaxJsonDepth) return doc;
        problems.push_back(source + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels");
    } catch (const nlohmann::json::exception& e) {
        problems.push_back(source + ": not valid JSON (" + JsonExcerpt(e.what()) + ")");
    }
    return std::nullopt;
}

std::string SoundDirectory() {
    std::error_code ec;
    for (const auto& root : Roots())
        if (std::filesystem::is_directory(root / "sounds", ec)) return (root / "sounds").string();
    // This fallback is returned without checking that the folder exists.
    return (std::filesystem::path(VPOKER_BINARY_ASSETS) / "sounds").string();
}

}  // namespace vp::sdl
