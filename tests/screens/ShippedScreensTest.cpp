#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Screen.h"

namespace vp {
namespace {

// Every screen file the game ships loads without a problem: no unknown key, no bad value.
TEST(ShippedScreens, EveryScreenFileLoadsClean) {
    int screens = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ScreenLoader::Directory())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        const auto screen = ScreenLoader::Load(name);
        EXPECT_FALSE(screen->LoadFailed()) << name;
        for (const std::string& p : screen->Problems()) ADD_FAILURE() << p;
        ++screens;
    }
    EXPECT_GE(screens, 4);
}

}  // namespace
}  // namespace vp
