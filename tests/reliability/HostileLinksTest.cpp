// Links shaped to break out of a command line reach the opener program as one argument, byte
// for byte, or not at all: quotes, semicolons, pipes, command substitution, globs and option
// look-alikes never run anything, and spaces, line breaks and other schemes are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/desktop/UrlOpener.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct HostileLink {
    std::string url;
    bool opened;
};

void PrintTo(const HostileLink& l, std::ostream* os) {
    *os << ::testing::PrintToString(l.url);
}

class HostileLinks : public ::testing::TestWithParam<HostileLink> {
  protected:
    void SetUp() override {
        // The opener records how many arguments it got and each one on its own line.
        script_ = dir_.Path() / "opener";
        std::ofstream s(script_);
        s << "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
             "} > '"
          << (dir_.Path() / "args.tmp").string() << "'\nmv '" << (dir_.Path() / "args.tmp").string()
          << "' '" << (dir_.Path() / "args").string() << "'\n";
        s.close();
        fs::permissions(script_, fs::perms::owner_all);
        UrlOpener::SetProgram(script_.string());
        ::setenv("VPOKER_MARKER", Marker().c_str(), 1);
    }
    void TearDown() override {
        UrlOpener::SetProgram("");
        ::unsetenv("VPOKER_MARKER");
    }
    std::string Marker() const { return (dir_.Path() / "injected").string(); }

    test::TempDir dir_;
    fs::path script_;
};

TEST_P(HostileLinks, ReachTheOpenerWholeOrNotAtAll) {
    const std::string url = GetParam().url;
    test::LogCapture log;
    EXPECT_EQ(UrlOpener::Open(url), GetParam().opened);
    const fs::path args = dir_.Path() / "args";
    if (GetParam().opened) {
        for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(10ms);
        std::ifstream in(args);
        std::string count;
        std::string arg;
        std::getline(in, count);
        std::getline(in, arg);
        EXPECT_EQ(count, "1");
        EXPECT_EQ(arg, url);
    } else {
        EXPECT_EQ(log.Count("Link not opened"), 1u);
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(fs::exists(args));
        // The refusal line shows no line break of the link.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(Marker()));
}

const HostileLink kLinks[] = {
    {"https://example.com/'$(touch${IFS}$VPOKER_MARKER)'", true},
    {"https://example.com/\"`touch${IFS}$VPOKER_MARKER`\"", true},
    {"https://example.com/;touch${IFS}$VPOKER_MARKER;", true},
    {"https://example.com/a|touch${IFS}$VPOKER_MARKER||true&&x", true},
    {"https://example.com/?q='\";*;?[a-z]&b=%27%22%3B", true},
    {"mailto:a@example.com?subject=';touch${IFS}$VPOKER_MARKER;'", true},
    {"mailto:--help", true},
    {"https://example.com/a b;touch $VPOKER_MARKER", false},
    {"https://example.com/\ntouch $VPOKER_MARKER", false},
    {"https://example.com/\r\n--version", false},
    {"https://example.com/\tx", false},
    {"javascript:'';touch${IFS}$VPOKER_MARKER", false},
    {"file:///etc/passwd;'", false},
    {"'https://example.com'", false},
    {"-https://example.com", false},
    {"$(touch${IFS}$VPOKER_MARKER)", false},
};

INSTANTIATE_TEST_SUITE_P(Table, HostileLinks, ::testing::ValuesIn(kLinks));

}  // namespace
}  // namespace vp
