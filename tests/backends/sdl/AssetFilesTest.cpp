#include <gtest/gtest.h>

#include "backends/sdl/AssetFiles.h"

namespace vp::sdl {
namespace {

TEST(AssetFiles, FindsFilesInsideTheFolderAndNeverOutsideIt) {
    EXPECT_NE(FindAsset("sounds", "button2.wav"), "");
    EXPECT_EQ(FindAsset("sounds", "no_such_clip.wav"), "");
    for (const char* bad :
         {"../sounds/button2.wav", "/etc/passwd", "a/../../x.wav", "", "./x", "a//b", "..\\x"})
        EXPECT_EQ(FindAsset("sounds", bad), "") << bad;
    EXPECT_NE(SoundDirectory(), "");
}

}  // namespace
}  // namespace vp::sdl
