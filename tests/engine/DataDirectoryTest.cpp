/*
 * Checks where the data directory lies by default, that asking for it creates it, and that a
 * failure to create it is logged once.
 */
#include "engine/DataDirectory.h"

#include <gtest/gtest.h>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

TEST(DataDirectoryTest, TheDefaultFollowsXdgThenHome) {
    TempDir dir;
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
        EXPECT_EQ(DataDirectory::Default(), dir.Path() / "vpoker");
    }
    {
        // A relative XDG_DATA_HOME is not to be used; the home directory's default applies.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
        ScopedEnv home("HOME", dir.Path().c_str());
        EXPECT_EQ(DataDirectory::Default(), dir.Path() / ".local" / "share" / "vpoker");
    }
    {
        // A null leaves the variable unset, which must lead to the same place as the relative path
        // above.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", dir.Path().c_str());
        EXPECT_EQ(DataDirectory::Default(), dir.Path() / ".local" / "share" / "vpoker");
    }
}

TEST(DataDirectoryTest, TheDirectoryIsCreatedOnFirstUse) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
    // An empty path means no directory was given, so the default under XDG_DATA_HOME applies.
    DataDirectory::Set({});
    EXPECT_EQ(DataDirectory::Get(), dir.Path() / "vpoker");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "vpoker"));

    DataDirectory::Set(dir.Path() / "given" / "deeper");
    // Asking for a file's path creates the directory too, with its missing parents: neither
    // "given" nor "deeper" exists before this call.
    EXPECT_EQ(DataDirectory::File("prefs.sqlite"),
              dir.Path() / "given" / "deeper" / "prefs.sqlite");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "given" / "deeper"));
}

TEST(DataDirectoryTest, ADirectoryThatCannotBeMadeIsReportedOnce) {
    TempDir dir;
    // A regular file in the directory's place makes creation fail; the path is still returned, and
    // the second Get adds no second message.
    test::WriteFile(dir / "file", "x");
    test::LogCapture log;
    DataDirectory::Set(dir / "file");
    EXPECT_EQ(DataDirectory::Get(), dir / "file");
    DataDirectory::Get();
    EXPECT_EQ(log.Count("cannot create the data directory"), 1u);
}

}  // namespace
}  // namespace vp
