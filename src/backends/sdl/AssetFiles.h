#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp::sdl {

// Files of the app's assets that are not screens: the synthesized sounds (made at build time
// into the build tree, installed with the program) and the pictures. Looked for in the assets
// folders in AssetDirectories' order ($VPOKER_ASSETS, the installed ones, the build tree's,
// the source tree's). The name may hold subfolders ("cards/back.png") but
// never leaves the folder ("..", a leading "/"). Empty when none has the file.
std::string FindAsset(std::string_view folder, std::string_view fileName);

// The text of a small file of the assets' config folder (the keys, the card pictures) and where
// it was found; nothing, with a warning that ends with what that means ("the keyboard plays
// nothing"), when no assets folder has it or it cannot be read whole.
std::optional<std::string> ReadConfigAsset(std::string_view fileName, std::size_t maxBytes,
                                           std::string_view withoutIt, std::string& path);

// A config file's text as JSON (comments allowed); nothing, with "SOURCE: not valid JSON (...)"
// added to problems, when it is not JSON or nested deeper than any config file is.
std::optional<nlohmann::json> ParseConfigText(std::string_view text, const std::string& source,
                                              std::vector<std::string>& problems);

// The folder the sound pool loads its samples from (the first assets folder with sounds).
std::string SoundDirectory();

}  // namespace vp::sdl
