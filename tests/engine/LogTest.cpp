#include "engine/Log.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadFile;
using test::ServicesReset;
using test::TempDir;

TEST(LogTest, TheFileGetsEveryLevelWithTimeAndPrefix) {
    ServicesReset reset;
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
    const std::regex line(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )");
    const std::string expected[] = {"Testing Paytable: JACKS OR BETTER\n",
                                    "warning: INTERNET CONNECTION! RETRY INIT\n",
                                    "error: eventID must not be an empty string\n"};
    std::size_t at = 0;
    for (const std::string& e : expected) {
        std::smatch m;
        const std::string rest = text.substr(at);
        ASSERT_TRUE(std::regex_search(rest, m, line)) << rest;
        EXPECT_EQ(m.position(0), 0);
        EXPECT_EQ(rest.substr(static_cast<std::size_t>(m.length(0)), e.size()), e);
        at += static_cast<std::size_t>(m.length(0)) + e.size();
    }
    EXPECT_EQ(at, text.size());
}

TEST(LogTest, ListenersSeeEveryLineWithItsLevel) {
    ServicesReset reset;
    LogCapture log;
    Log::Write(LogLevel::Warning, "w");
    Log::Error("e");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "w");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
}

TEST(LogTest, AFileThatCannotBeOpenedLeavesLoggingOnStandardError) {
    ServicesReset reset;
    TempDir dir;
    testing::internal::CaptureStderr();
    Log::OpenFile((dir / "missing" / "vpoker.log").string());
    Log::Info("still here");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log::FilePath(), "");
    EXPECT_NE(err.find("cannot open log file"), std::string::npos);
    EXPECT_NE(err.find("still here"), std::string::npos);
}

TEST(LogTest, ALargeFileIsRotatedOnOpening) {
    ServicesReset reset;
    TempDir dir;
    const fs::path file = dir / "vpoker.log";
    test::WriteFile(file, std::string(1024 * 1024 + 1, 'x'));
    test::WriteFile(dir / "vpoker.log.1", "older");
    Log::OpenFile(file.string());
    Log::Info("fresh");
    Log::OpenFile("");
    EXPECT_EQ(fs::file_size(dir / "vpoker.log.1"), 1024u * 1024u + 1u);
    EXPECT_NE(ReadFile(file).find("fresh"), std::string::npos);
    EXPECT_LT(fs::file_size(file), 100u);
}

TEST(LogTest, MessagesAreWrittenWholeAsTheyAre) {
    ServicesReset reset;
    TempDir dir;
    Log::OpenFile((dir / "vpoker.log").string());
    Log::Info("100% %s %n");
    Log::Info(std::string_view("a\0b", 3));
    Log::WriteToFile(LogLevel::Log, "seed 42");
    Log::OpenFile("");
    const std::string text = ReadFile(dir / "vpoker.log");
    EXPECT_NE(text.find("100% %s %n\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("a\0b\n", 4)), std::string::npos);
    EXPECT_NE(text.find("seed 42\n"), std::string::npos);
}

}  // namespace
}  // namespace vp
