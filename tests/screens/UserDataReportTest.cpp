/*
 * Checks how a player's profile becomes a signed request URL and how that request is sent. The
 * first two tests pass time and settings straight to the functions that build the URL. The other
 * two go through Send, which reads process-wide settings, so these must be set before the call,
 * and WaitAll must return before the log or the loopback server is examined.
 */
#include "screens/UserDataReport.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/desktop/HttpRequests.h"
#include "services/Md5.h"
#include "services/OnlineSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "abcDE12345";

// The space, "+" and "@" in these values are there to exercise the URL encoding.
const UserData kJane{"Jane", "van Doe", "1234567890", "jane.doe+vp@example.com"};
// With 750 ms on top, rounding would give 1700000001, so the expected 1700000000 proves
// truncation.
const Clock::TimePoint kNow{std::chrono::seconds{1700000000} + 750ms};

OnlineSettings Settings(std::string host) {
    OnlineSettings s;
    s.statsHost = std::move(host);
    s.statsSigningKey = kKey;
    // The loopback server speaks plain HTTP, which Send would otherwise have no leave to use.
    s.http.allowPlainHttpToLoopback = true;
    return s;
}

// Keeps the process-wide settings and clock as they were.
class UserDataReportTest : public ::testing::Test {
  protected:
    void TearDown() override {
        HttpRequests::Instance().Shutdown();
        OnlineSettings::Set(OnlineSettings{});
        Clock::SetFixed(std::nullopt);
    }
};

TEST_F(UserDataReportTest, SignatureAndQueryAsTheServerExpects) {
    EXPECT_EQ(UserDataReport::UnixTime(kNow), "1700000000");  // fraction dropped
    const std::string input = UserDataReport::SignatureInput(kJane, "1700000000", kKey);
    // Keys and raw, unencoded values are joined without separators in alphabetical order, and the
    // key follows "skey" at the end.
    EXPECT_EQ(input,
              "emailjane.doe+vp@example.comfacebookID1234567890game_type4nameJane van "
              "Doetime1700000000skeyabcDE12345");
    // md5sum of the line above, worked out apart from this code.
    EXPECT_EQ(Md5Hex(input), "14e17705259a0af92f852f0f4b27347a");

    const auto url = UserDataReport::RequestUrl(kJane, kNow, Settings("stats.example.com/"));
    ASSERT_TRUE(url);
    EXPECT_EQ(*url,
              "https://stats.example.com/ferrowGames.php?email=jane.doe%2Bvp%40example.com"
              "&game_type=4&facebookID=1234567890&name=Jane+van+Doe&time=1700000000"
              "&sig=14e17705259a0af92f852f0f4b27347a");
    const auto based = UserDataReport::RequestUrl(kJane, kNow, Settings("https://x.example/api"));
    ASSERT_TRUE(based);
    // Searching with rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(based->rfind("https://x.example/api/ferrowGames.php?email=", 0), 0u);
}

TEST_F(UserDataReportTest, NothingIsSentWithoutHostOrKey) {
    OnlineSettings noHost = Settings("");
    test::LogCapture log;
    EXPECT_FALSE(UserDataReport::RequestUrl(kJane, kNow, noHost));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Stats report not sent: no stats host is configured");

    OnlineSettings noKey = Settings("stats.example.com");
    noKey.statsSigningKey.clear();
    EXPECT_FALSE(UserDataReport::RequestUrl(kJane, kNow, noKey));
    // A host that already carries a query is refused too, since a path appended to it would land
    // inside that query.
    EXPECT_FALSE(UserDataReport::RequestUrl(kJane, kNow, Settings("stats.example.com/?x=1")));
}

TEST_F(UserDataReportTest, LoopbackServerReceivesASignedReport) {
    test::LoopbackHttpServer server(200);
    OnlineSettings::Set(Settings(server.Base()));
    Clock::SetFixed(kNow);
    test::LogCapture log;
    UserDataReport::Send(kJane);
    ASSERT_TRUE(HttpRequests::Instance().WaitAll(10s));
    EXPECT_EQ(log.Count("WWW Ok!"), 1u);
    EXPECT_EQ(log.Count(kKey), 0u);  // the key never reaches the log

    ASSERT_EQ(server.Targets().size(), 1u);
    const std::string target = server.Targets()[0];
    ASSERT_EQ(target.rfind("/ferrowGames.php?", 0), 0u) << target;
    // ParseQuery hands back decoded values, which is what the signature covers.
    const auto query = test::ParseQuery(target.substr(target.find('?') + 1));
    ASSERT_EQ(query.size(), 6u);
    const char* keys[] = {"email", "game_type", "facebookID", "name", "time", "sig"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(query[i].first, keys[i]);
    EXPECT_EQ(query[0].second, kJane.email);
    EXPECT_EQ(query[3].second, "Jane van Doe");
    // The server's own check: the signature over the received values and the shared key.
    const std::string expected = *Md5Hex(
        "email" + query[0].second + "facebookID" + query[2].second + "game_type" + query[1].second +
        "name" + query[3].second + "time" + query[4].second + "skey" + kKey);
    EXPECT_EQ(query[5].second, expected);
    EXPECT_EQ(target.find(kKey), std::string::npos);
}

// The clock is left running here, as neither the time nor the signature is checked.
TEST_F(UserDataReportTest, AFailedReportIsOnlyLogged) {
    test::LoopbackHttpServer server(500);
    OnlineSettings::Set(Settings(server.Base()));
    test::LogCapture log;
    UserDataReport::Send(kJane);
    ASSERT_TRUE(HttpRequests::Instance().WaitAll(10s));
    EXPECT_EQ(log.Count("WWW Error: HTTP status 500"), 1u);
    EXPECT_EQ(server.Targets().size(), 1u);  // not retried
}

}  // namespace
}  // namespace vp
