/*
 * Turns a face and a pixel size into an open font. A face gives a file name, FindFontFile tries
 * the candidate folders in order, and FontCache keeps the path found for a face and the font
 * opened for a face and size. An empty path in files_ marks a face that cannot be used, which
 * stops it being searched for or reported again.
 */
#include "backends/sdl/Fonts.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/AssetDirectories.h"
#include "engine/Log.h"

namespace vp::sdl {

const char* FontFileName(FontFace face) {
    switch (face) {
        case FontFace::Regular:
            return "DejaVuSans.ttf";
        case FontFace::Bold:
            return "DejaVuSans-Bold.ttf";
        case FontFace::CondensedBold:
            return "DejaVuSansCondensed-Bold.ttf";
        case FontFace::Italic:
            return "DejaVuSans-Oblique.ttf";
        case FontFace::BoldItalic:
            return "DejaVuSans-BoldOblique.ttf";
    }
    return "DejaVuSans.ttf";
}

namespace {

std::vector<std::string> FontDirs() {
    std::vector<std::string> dirs;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VPOKER_FONT_DIR"); env != nullptr && *env != '\0')
        dirs.emplace_back(env);
    for (const char* d :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/truetype", "/usr/local/share/fonts", "/usr/share/fonts"})
        dirs.emplace_back(d);
    for (const auto& root : AssetDirectories::Roots()) dirs.push_back((root / "fonts").string());
    return dirs;
}

}  // namespace

std::string FindFontFile(FontFace face) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& dir : FontDirs()) {
        const fs::path p = fs::path(dir) / FontFileName(face);
        // The error code form does not throw, so an unreadable folder is passed over like a
        // missing one.
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// ttf_ is declared before fonts_, so the fonts are closed before the session ends.
FontCache::FontCache() {
    if (!ttf_.Ok()) Log::Error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
}

bool FontCache::Available(FontFace face) {
    if (!ttf_.Ok()) return false;
    auto it = files_.find(face);
    if (it == files_.end()) {
        std::string file = FindFontFile(face);
        if (file.empty()) {
            std::string dirs;
            for (const std::string& d : FontDirs()) dirs += (dirs.empty() ? "" : ", ") + d;
            Log::Error(std::string("font ") + FontFileName(face) + " not found (looked in " + dirs +
                       "); install fonts-dejavu-core or set VPOKER_FONT_DIR. "
                       "Text in that face is not drawn.");
        }
        it = files_.emplace(face, std::move(file)).first;
    }
    return !it->second.empty();
}

TTF_Font* FontCache::Get(FontFace face, int size) {
    if (size < 1 || !Available(face)) return nullptr;
    const auto key = std::make_pair(face, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    FontPtr font(TTF_OpenFont(files_[face].c_str(), size));
    if (!font) {
        Log::Error("cannot open font " + files_[face] + ": " + TTF_GetError());
        // Gives up the whole face, not just this size: Available now answers false, and Get asks
        // it before looking in fonts_.
        files_[face].clear();
        return nullptr;
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace vp::sdl
