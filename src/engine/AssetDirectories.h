#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace vp {

// Where the app's assets (screens, sounds, pictures, the example configuration) are looked
// for, first found first:
//
//   1. $VPOKER_ASSETS, when set;
//   2. the installed assets beside the executable: <prefix>/bin/vpoker reads <prefix>/share/
//      vpoker (the relative place is fixed when the program is built), when that folder exists;
//   3. the build tree's assets (the sounds made at build time), then the source tree's: the
//      program run from the tree it was built in.
class AssetDirectories {
  public:
    static std::vector<std::filesystem::path> Roots();
    // The first root that has this folder, as root / folder; the last root's when none has.
    static std::filesystem::path Folder(std::string_view folder);
    // The installed assets of this executable; empty when it has none (a build-tree program).
    static std::filesystem::path Installed();
};

}  // namespace vp
