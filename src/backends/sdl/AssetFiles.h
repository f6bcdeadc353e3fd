#pragma once

#include <string>
#include <string_view>

namespace vp::sdl {

// Files of the app's assets that are not screens: the synthesized sounds (made at build time
// into the build tree) and the pictures. Looked for in $VPOKER_ASSETS first, then the build
// tree's assets, then the source tree's. Empty when none has the file.
std::string FindAsset(std::string_view folder, std::string_view fileName);

// The folder the sound pool loads its samples from (the build tree's sounds unless
// $VPOKER_ASSETS has them).
std::string SoundDirectory();

}  // namespace vp::sdl
