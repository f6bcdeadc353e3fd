/*
 * Checks that WriteWholeFile either puts the complete content at the target or fails with a reason
 * and leaves the directory as it was. Each test works in its own temporary directory and ends by
 * counting the entries there with OnlyThese, which also catches leftover partial files.
 */
#include "base/WholeFile.h"

#include <gtest/gtest.h>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

// No partial file is left beside the target, whatever happened.
bool OnlyThese(const fs::path& dir, std::size_t count) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        // A partial file fails the check at once, even if the count would have matched.
        if (e.path().filename().string().find(".part-") != std::string::npos) return false;
        ++n;
    }
    return n == count;
}

TEST(WholeFile, WritesOrReplacesTheFileWholeAndFollowsALink) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteWholeFile(dir / "a.png", "first", error)) << error;
    EXPECT_EQ(test::ReadFile(dir / "a.png"), "first");
    ASSERT_TRUE(WriteWholeFile(dir / "a.png", "second, longer", error)) << error;
    EXPECT_EQ(test::ReadFile(dir / "a.png"), "second, longer");
    // Through a link the file it names is replaced; the link stays.
    fs::create_symlink(dir / "a.png", dir / "link.png");
    ASSERT_TRUE(WriteWholeFile(dir / "link.png", "third", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(test::ReadFile(dir / "a.png"), "third");
    // The two entries are a.png and link.png, as a link is listed as an entry of its own.
    EXPECT_TRUE(OnlyThese(dir.Path(), 2));
}

TEST(WholeFile, AFailedWriteSaysWhyAndLeavesNothingBehind) {
    test::TempDir dir;
    fs::create_directory(dir / "sub");
    const struct {
        fs::path target;
        const char* says;
    } cases[] = {
        {dir / "sub", "it is a directory"},
        {dir / "missing" / "a.png", "No such file or directory"},
        {"/dev/full", "cannot write /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteWholeFile(c.target, std::string(100000, 'x'), error)) << c.target;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
    }
    // Only sub may remain: the missing parent directory must not have been created for the second
    // case.
    EXPECT_TRUE(OnlyThese(dir.Path(), 1));
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

}  // namespace
}  // namespace vp
