#pragma once

#include <string>
#include <string_view>

namespace vp::sdl {

// Files of the app's assets that are not screens: the synthesized sounds (made at build time
// into the build tree, installed with the program) and the pictures. Looked for in the assets
// folders in AssetDirectories' order ($VPOKER_ASSETS, the installed ones, the build tree's,
// the source tree's). The name may hold subfolders ("cards/back.png") but
// never leaves the folder ("..", a leading "/"). Empty when none has the file.
std::string FindAsset(std::string_view folder, std::string_view fileName);

// The folder the sound pool loads its samples from (the first assets folder with sounds).
std::string SoundDirectory();

}  // namespace vp::sdl
