/*
 * Checks that ReadSmallFile gives back either a file's whole text or a named problem, for regular
 * files, a device, a pipe and unreadable paths alike. Why then puts the problem into words, and
 * takes the cap again so that it can name the limit.
 */
#include "base/SmallFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

TEST(SmallFile, ReadsAWholeFileUpToTheCapAndRefusesTheRestUnread) {
    test::TempDir dir;
    test::WriteFile(dir / "ten", "0123456789");
    const SmallFile ten = ReadSmallFile(dir / "ten", 10);
    ASSERT_TRUE(ten.ok()) << ten.reason;
    EXPECT_EQ(ten.text, "0123456789");
    // One byte over the cap is refused, while exactly ten bytes against a cap of ten passed above.
    EXPECT_EQ(ReadSmallFile(dir / "ten", 9).problem, SmallFile::Problem::TooLarge);
    // A device has no size to look at; it is read no further than the cap.
    const SmallFile zero = ReadSmallFile("/dev/zero", 1 << 20);
    EXPECT_EQ(zero.problem, SmallFile::Problem::TooLarge);
    EXPECT_EQ(zero.Why(1 << 20), "it is larger than 1 MB");
    EXPECT_EQ(zero.Why(4096), "it is larger than 4 KB");
    // A pipe nobody writes to reads as empty rather than waiting.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A blocking open of a pipe for reading waits for a writer, so a reader that opened it that
    // way would hang here.
    const SmallFile pipe = ReadSmallFile(dir / "pipe", 10);
    EXPECT_TRUE(pipe.ok());
    EXPECT_EQ(pipe.text, "");
}

TEST(SmallFile, SaysWhyAFileCannotBeRead) {
    test::TempDir dir;
    const struct {
        std::filesystem::path path;
        SmallFile::Problem problem;
        const char* why;
    } cases[] = {
        {dir / "none", SmallFile::Problem::Missing, "it does not exist"},
        {dir.Path(), SmallFile::Problem::Directory, "it is a directory"},
        {dir / "none" / "deeper", SmallFile::Problem::Missing, "it does not exist"},
        {"/proc/self/mem", SmallFile::Problem::Unreadable, "Input/output error"},
    };
    for (const auto& c : cases) {
        const SmallFile f = ReadSmallFile(c.path, 100);
        EXPECT_EQ(f.problem, c.problem) << c.path;
        EXPECT_EQ(f.Why(100), c.why) << c.path;
        // A failed read must not hand out partial text.
        EXPECT_EQ(f.text, "");
    }
}

}  // namespace
}  // namespace vp
