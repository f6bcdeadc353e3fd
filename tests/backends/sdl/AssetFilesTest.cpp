#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "backends/sdl/AssetFiles.h"
#include "backends/sdl/BuiltinPictures.h"
#include "backends/sdl/CardArt.h"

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

// Every picture a screen names is drawn by the program or found among the assets, so that no
// element falls back to its bare colour with a warning.
TEST(AssetFiles, EveryPictureTheScreensNameCanBeDrawn) {
    std::set<std::string> missing;
    int seen = 0;
    const CardFaces cards = CardFaces::Load();
    const auto walk = [&](const auto& self, const nlohmann::json& j) -> void {
        if (j.is_object()) {
            if (const auto p = j.find("picture"); p != j.end() && p->is_string()) {
                const std::string name = p->get<std::string>();
                ++seen;
                // Keys and toggles draw themselves whatever their picture.
                const bool drawnByItsKind = name == "Button" || name == "Toggle";
                if (!drawnByItsKind && cards.Find(name) == nullptr && !BuiltinPictures::Has(name) &&
                    FindAsset("pictures", name + ".png").empty())
                    missing.insert(name);
            }
            for (const auto& [key, value] : j.items()) self(self, value);
        } else if (j.is_array()) {
            for (const auto& value : j) self(self, value);
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(VPOKER_SOURCE_ASSETS "/screens")) {
        std::ifstream in(entry.path());
        walk(walk, nlohmann::json::parse(in));
    }
    EXPECT_GT(seen, 50);
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

}  // namespace
}  // namespace vp::sdl
