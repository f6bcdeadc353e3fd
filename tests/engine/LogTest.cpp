/*
 * Checks what a message becomes at each place the log sends it: a stamped, prefixed line in the
 * file, a line on standard error, and bare text with its level for listeners. The log is reached
 * through static calls and its open file outlasts a single call, so tests that open one detach it
 * again before reading it back.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadFile;
using test::TempDir;

TEST(LogTest, TheFileGetsEveryLevelWithTimeAndPrefix) {
    TempDir dir;
    const fs::path file = dir / "vpoker.log";
    Log::OpenFile(file.string());
    EXPECT_EQ(Log::FilePath(), file.string());
    Log::SetConsoleLevel(LogLevel::Error);  // the console is quiet; the file still gets all
    Log::Info("Testing Paytable: JACKS OR BETTER");
    Log::Warning("INTERNET CONNECTION! RETRY INIT");
    Log::Error("eventID must not be an empty string");
    Log::OpenFile("");
    EXPECT_EQ(Log::FilePath(), "");
    Log::Info("not in the file");

    const std::string text = ReadFile(file);
    // The time differs on each run, so only its shape is compared; the pattern's 20 characters
    // also give the offset of the message.
    const std::string stamp = "####-##-## ##:##:## ";
    const std::string expected[] = {"Testing Paytable: JACKS OR BETTER\n",
                                    "warning: INTERNET CONNECTION! RETRY INIT\n",
                                    "error: eventID must not be an empty string\n"};
    std::size_t at = 0;
    for (const std::string& e : expected) {
        // Stops the test on a short file, since substr throws when its start lies past the end.
        ASSERT_LE(at + stamp.size() + e.size(), text.size()) << text;
        EXPECT_TRUE(test::HasShape(text.substr(at, stamp.size()), stamp)) << text.substr(at);
        EXPECT_EQ(text.substr(at + stamp.size(), e.size()), e);
        // The first record is 20 + 34 characters, so the second is looked for at 54.
        at += stamp.size() + e.size();
    }
    // Ending exactly here shows nothing else was written, including the line logged after the file
    // was detached.
    EXPECT_EQ(at, text.size());
}

TEST(LogTest, ListenersSeeEveryLineWithItsLevel) {
    LogCapture log;
    Log::Write(LogLevel::Warning, "w");
    Log::Error("e");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // The text carries no "warning: " prefix; listeners learn the level from its own field.
    EXPECT_EQ(log.Lines()[0].text, "w");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
}

TEST(LogTest, AFileThatCannotBeOpenedLeavesLoggingOnStandardError) {
    TempDir dir;
    // Capture starts before the open because the failure notice itself goes to standard error.
    testing::internal::CaptureStderr();
    Log::OpenFile((dir / "missing" / "vpoker.log").string());
    Log::Info("still here");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log::FilePath(), "");
    EXPECT_NE(err.find("cannot open log file"), std::string::npos);
    EXPECT_NE(err.find("still here"), std::string::npos);
}

TEST(LogTest, ALargeFileIsRotatedOnOpening) {
    TempDir dir;
    const fs::path file = dir / "vpoker.log";
    test::WriteFile(file, std::string(1024 * 1024 + 1, 'x'));
    // An earlier backup must give way: if it stayed, the size check below would find 5 bytes, not
    // 1048577.
    test::WriteFile(dir / "vpoker.log.1", "older");
    Log::OpenFile(file.string());
    Log::Info("fresh");
    Log::OpenFile("");
    EXPECT_EQ(fs::file_size(dir / "vpoker.log.1"), 1024u * 1024u + 1u);
    EXPECT_NE(ReadFile(file).find("fresh"), std::string::npos);
    EXPECT_LT(fs::file_size(file), 100u);
}

// Whatever a message quotes, it is one whole line: printf directives stay text, a NUL does not
// end it, and line breaks and a terminal's escape sequences are shown escaped, on the console
// as in the file. Listeners get the message as it was.
TEST(LogTest, MessagesAreWrittenWholeOnOneLineEach) {
    TempDir dir;
    LogCapture log;
    Log::OpenFile((dir / "vpoker.log").string());
    testing::internal::CaptureStderr();
    Log::Info("100% %s %n");
    // The explicit length keeps the NUL and the b; a view built from the bare literal would end
    // after "a".
    Log::Info(std::string_view("a\0b", 3));
    Log::Warning("coins \"12\nerror: forged\x1b[2J\" 5 \xe2\x82\xac");
    Log::WriteToFile(LogLevel::Log, "seed 42");
    const std::string err = testing::internal::GetCapturedStderr();
    Log::OpenFile("");
    const std::string text = ReadFile(dir / "vpoker.log");
    EXPECT_NE(text.find("100% %s %n\n"), std::string::npos);
    EXPECT_NE(text.find("a\\x00b\n"), std::string::npos);
    // Doubled backslashes expect the escapes as visible characters, while the UTF-8 bytes at the
    // end pass unchanged.
    const std::string shown = "warning: coins \"12\\nerror: forged\\x1b[2J\" 5 \xe2\x82\xac\n";
    EXPECT_NE(text.find(shown), std::string::npos) << text;
    EXPECT_NE(err.find(shown), std::string::npos) << err;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_NE(text.find("seed 42\n"), std::string::npos);
    // Four entries, so WriteToFile reaches listeners too.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[1].text, std::string("a\0b", 3));
}

}  // namespace
}  // namespace vp
