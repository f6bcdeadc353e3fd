#include "platform/desktop/UrlOpener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "services/OnlineSettings.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override { UrlOpener::TakeFailures(); }
    void TearDown() override {
        UrlOpener::SetLauncher({});
        UrlOpener::SetProgram("");
    }
};

TEST_F(UrlOpenerTest, AcceptsOnlyWebAndMailLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com?subject=Deuces%20Wild%20Ferrow%20Feedback&body=", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"example.com", false},
        {"https://", false},
        {"https:example.com", false},
        {"mailto:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
    };
    std::vector<std::string> opened;
    UrlOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    int accepted = 0;
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(UrlOpener::Check(url).empty(), ok) << url;
        test::LogCapture log;
        EXPECT_EQ(UrlOpener::Open(url), ok) << url;
        EXPECT_EQ(log.Count("Link not opened"), ok ? 0u : 1u) << url;
        accepted += ok ? 1 : 0;
    }
    EXPECT_EQ(opened.size(), static_cast<std::size_t>(accepted));
    // The last few refusals wait for the screen, each with its reason.
    const std::vector<std::string> failures = UrlOpener::TakeFailures();
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures.back(), "This link cannot be opened (empty link)");
}

// The opener is the one the run's online settings name, unless one was set for the run itself;
// setting none goes back to the settings' one, and settings that name none to xdg-open.
TEST_F(UrlOpenerTest, TheOpenerIsTheOneTheOnlineSettingsName) {
    EXPECT_EQ(UrlOpener::Program(), "xdg-open");
    OnlineSettings settings;
    settings.urlOpener = "sensible-browser";
    OnlineSettings::Set(settings);
    EXPECT_EQ(UrlOpener::Program(), "sensible-browser");
    UrlOpener::SetProgram("/opt/opener");
    EXPECT_EQ(UrlOpener::Program(), "/opt/opener");
    UrlOpener::SetProgram("");
    EXPECT_EQ(UrlOpener::Program(), "sensible-browser");
    settings.urlOpener = "";
    OnlineSettings::Set(settings);
    EXPECT_EQ(UrlOpener::Program(), "xdg-open");
}

// The opener program gets the link as its one argument, shell characters and all, with no
// shell in between to read them.
TEST_F(UrlOpenerTest, StartsTheOpenerWithTheLinkAsItsArgument) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vpoker-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "opener";
    const auto out = dir / "args";
    const auto marker = dir / "injected";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    UrlOpener::SetProgram(script.string());
    const std::string link =
        "https://example.com/?q=$(touch${IFS}" + marker.string() + ")&x=`id`;|";
    ASSERT_TRUE(UrlOpener::Open(link));
    std::string count, arg;
    for (int i = 0; i < 500 && arg.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        std::ifstream in(out);
        std::getline(in, count);
        std::getline(in, arg);
    }
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, link);
    EXPECT_FALSE(std::filesystem::exists(marker));

    EXPECT_TRUE(UrlOpener::TakeFailures().empty());

    UrlOpener::SetProgram((dir / "missing-opener").string());
    test::LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("https://example.com/"));
    EXPECT_EQ(log.Count("Cannot start the URL opener"), 1u);
    EXPECT_EQ(UrlOpener::TakeFailures(),
              std::vector<std::string>{"No browser could open https://example.com/"});
    std::filesystem::remove_all(dir);
}

// An opener that starts but finds no browser ends in failure some time later, on its own
// thread: the failure still reaches the list the screen reads.
TEST_F(UrlOpenerTest, AnOpenerEndingInFailureIsReported) {
    UrlOpener::SetProgram("false");
    ASSERT_TRUE(UrlOpener::Open("https://example.com/help?token=secret"));
    std::vector<std::string> failures;
    for (int i = 0; i < 500 && failures.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        failures = UrlOpener::TakeFailures();
    }
    // The page is named, never its query.
    EXPECT_EQ(failures, std::vector<std::string>{"No browser could open https://example.com/help"});
}

}  // namespace
}  // namespace vp
