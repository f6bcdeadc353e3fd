// `cmake --install` into a temporary prefix, then the installed program plays from there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix = dir / "prefix";
        const auto r =
            test::RunCommand("'" VPOKER_CMAKE "' --install '" VPOKER_BUILD_DIR "' --prefix '" +
                             prefix.string() + "' 2>&1");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // Three hands of the installed program, with VPOKER_ASSETS unset; around, when given, is a
    // command that runs the words after it.
    test::CommandResult PlayInstalled(const std::string& around = "") {
        const std::string play = "env -u VPOKER_ASSETS SDL_AUDIODRIVER=dummy '" +
                                 (prefix / "bin" / "vpoker").string() +
                                 "' autoplay --variant 'JACKS OR BETTER' --hands 3 --data-dir '" +
                                 (dir / "data").string() + "'";
        return test::RunCommand(around + " " + play + " 2>&1");
    }
    std::string Log() const { return Slurp(dir / "data" / "vpoker.log"); }

    test::TempDir dir;
    fs::path prefix;
};

TEST_F(InstallTest, TheProgramItsAssetsADesktopEntryAndTheIconGoUnderThePrefix) {
    for (const char* file :
         {"bin/vpoker", "share/vpoker/screens/startScreen.json",
          "share/vpoker/screens/modeSelection.json", "share/vpoker/screens/game.json",
          "share/vpoker/config/vpoker.json", "share/vpoker/sounds/button2.wav",
          "share/vpoker/sounds/ambient01.wav", "share/icons/hicolor/48x48/apps/vpoker.png",
          "share/icons/hicolor/256x256/apps/vpoker.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // The desktop's menu starts the installed program, with the installed icon.
    const std::string entry = Slurp(prefix / "share/applications/vpoker.desktop");
    EXPECT_NE(entry.find("Exec=" + (prefix / "bin/vpoker").string() + " play\n"), std::string::npos)
        << entry;
    EXPECT_NE(
        entry.find("Icon=" + (prefix / "share/icons/hicolor/256x256/apps/vpoker.png").string()),
        std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Categories=Game;"), std::string::npos) << entry;

    const auto r = PlayInstalled();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("balanced"), std::string::npos) << r.out;
    EXPECT_NE(Log().find("assets " + (prefix / "share" / "vpoker").string() + "\n"),
              std::string::npos)
        << Log();
}

// The build and source trees' assets hidden (an empty folder mounted over each, in a mount
// namespace of the command's own): the installed program has only its own to go on.
TEST_F(InstallTest, TheInstalledProgramNeedsNothingFromTheTreesItWasBuiltIn) {
    if (test::RunCommand("unshare -m sh -c 'mount -t tmpfs none \"$1\"' sh '" +
                         dir.Path().string() + "' 2>&1")
            .status != 0)
        GTEST_SKIP() << "mounting over a folder is not permitted here (needs unshare -m as root)";
    const auto r =
        PlayInstalled("unshare -m sh -c 'mount -t tmpfs none \"" VPOKER_SOURCE_ASSETS
                      "\" && mount -t tmpfs none \"" VPOKER_BINARY_ASSETS "\" && exec \"$@\"' sh");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("balanced"), std::string::npos) << r.out;
    EXPECT_NE(Log().find("assets " + (prefix / "share" / "vpoker").string() + "\n"),
              std::string::npos)
        << Log();
}

}  // namespace
}  // namespace vp
