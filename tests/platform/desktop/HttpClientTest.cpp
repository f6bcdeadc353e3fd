/*
 * Tests the HTTP layer from its helpers up: form escaping, MD5 digests, the check on which URLs
 * may be requested, the blocking HttpClient::Get, and HttpRequests, which runs transfers in the
 * background. Real requests go to a small server on the loopback address, so no outside network is
 * needed. HttpClient reports refusals and failures in the result's ok, status and error fields.
 * HttpRequests holds each result back until the caller asks for delivery, and drops it on
 * shutdown.
 */
#include "platform/desktop/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/FormUrl.h"
#include "platform/desktop/HttpRequests.h"
#include "services/Md5.h"
#include "support/LoopbackHttpServer.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

// Plain http has to be allowed explicitly, because default settings refuse it and the test server
// offers nothing else. The total limit caps the whole transfer, so tests with a stalled server
// choose their own.
HttpSettings Loopback(long totalTimeout = 10) {
    HttpSettings s;
    s.allowPlainHttpToLoopback = true;
    s.connectTimeoutSeconds = 5;
    s.totalTimeoutSeconds = totalTimeout;
    return s;
}

// A space becomes a plus sign, so a real plus must become %2B or it would decode as a space. Form
// rules also differ from ordinary percent-encoding: the asterisk stays and the tilde is escaped.
TEST(FormUrl, EscapesAsFormsDo) {
    const std::pair<const char*, const char*> cases[] = {
        {"Jane van Doe", "Jane+van+Doe"},
        {"jane.doe+vp@example.com", "jane.doe%2Bvp%40example.com"},
        {"AZaz09*-._", "AZaz09*-._"},
        {"~/?&=#%", "%7E%2F%3F%26%3D%23%25"},
        {"J\xC3\xBCrgen", "J%C3%BCrgen"},  // UTF-8 bytes each escaped
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FormUrlEncode(in), out) << in;
}

// Digests are lower-case hex, and empty input has a digest too.
TEST(Md5, KnownDigests) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(HttpClient, OnlyHttpsAndLoopbackHttpWhenAllowed) {
    HttpSettings strict;
    const HttpSettings loose = Loopback();
    struct Case {
        const char* url;
        bool strictOk;
        bool looseOk;
    };
    // The host must match as a whole: 127.0.0.1.example.com merely begins like a loopback address
    // and is refused under both settings.
    const Case cases[] = {
        {"https://stats.example.com/ferrowGames.php?a=1", true, true},
        {"http://stats.example.com/ferrowGames.php", false, false},
        {"http://127.0.0.1:8080/x", false, true},
        {"http://localhost/x", false, true},
        {"http://[::1]:9/x", false, true},
        {"http://127.0.0.1.example.com/x", false, false},
        {"ftp://example.com/file", false, false},
        {"file:///etc/passwd", false, false},
        {"not a url", false, false},
    };
    for (const Case& c : cases) {
        // CheckUrl returns the reason for a refusal, so an empty string means the URL is accepted.
        EXPECT_EQ(HttpClient::CheckUrl(c.url, strict).empty(), c.strictOk) << c.url;
        EXPECT_EQ(HttpClient::CheckUrl(c.url, loose).empty(), c.looseOk) << c.url;
    }
    // A refusal never repeats the query, which may carry personal data.
    EXPECT_EQ(HttpClient::CheckUrl("http://example.com/p?email=a%40b", strict).find("email"),
              std::string::npos);
}

TEST(HttpClient, GetReportsStatusBodyAndFailures) {
    test::LoopbackHttpServer ok(200);
    HttpResult r = HttpClient::Get(ok.Base() + "/hello?x=1", Loopback());
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "ok");
    ASSERT_EQ(ok.Targets().size(), 1u);
    EXPECT_EQ(ok.Targets()[0], "/hello?x=1");

    test::LoopbackHttpServer missing(404);
    // The exchange itself succeeds here, but a 404 still makes the result not ok, with the status
    // named in the error.
    r = HttpClient::Get(missing.Base() + "/gone", Loopback());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "HTTP status 404");

    // Nothing listens on a port that was just given back.
    int closedPort = 0;
    {
        // The inner scope destroys the server before the request, leaving a port number that was
        // valid a moment ago.
        test::LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    r = HttpClient::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/", Loopback());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());

    // This server is still running, so the failure can only come from the settings.
    r = HttpClient::Get(ok.Base() + "/", HttpSettings{});  // plain http not allowed
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("https is required"), std::string::npos);
}

TEST(HttpClient, StalledServerTimesOut) {
    test::LoopbackHttpServer stalled(200, /*stall=*/true);
    const HttpResult r = HttpClient::Get(stalled.Base() + "/", Loopback(/*totalTimeout=*/1));
    EXPECT_FALSE(r.ok);
    // The status stays 0 because no response arrived before the one-second limit.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST(HttpRequests, CompletionsRunOnlyWhenDelivered) {
    test::LoopbackHttpServer server(200);
    HttpRequests requests;
    requests.SetSettings(Loopback());
    int okCount = 0;
    std::string refusedError;
    requests.Get(server.Base() + "/a", [&](const HttpResult& r) { okCount += r.ok ? 1 : 0; });
    requests.Get("ftp://example.com/", [&](const HttpResult& r) { refusedError = r.error; });
    // Even the refusal waits for the main thread.
    EXPECT_TRUE(refusedError.empty());
    // The server has seen the request, and the short sleep gives the transfer time to finish. A
    // count of 0 then shows that the completion is being held back, not that it is late.
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(okCount, 0);
    // WaitAll also delivers, running both callbacks before it returns.
    ASSERT_TRUE(requests.WaitAll(5s));
    EXPECT_EQ(okCount, 1);
    EXPECT_NE(refusedError.find("not allowed"), std::string::npos);
    EXPECT_EQ(requests.Pending(), 0u);
}

TEST(HttpRequests, ShutdownCancelsARequestInFlight) {
    test::LoopbackHttpServer stalled(200, /*stall=*/true);
    HttpRequests requests;
    requests.SetSettings(Loopback(/*totalTimeout=*/120));
    bool called = false;
    requests.Get(stalled.Base() + "/", [&](const HttpResult&) { called = true; });
    // Shutdown must meet a transfer that is really under way, not one still waiting to start.
    ASSERT_TRUE(stalled.WaitForRequests(1, 5s));
    const auto start = std::chrono::steady_clock::now();
    requests.Shutdown();
    // Far below the request's own time-out: the transfer was cancelled, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    // Even an explicit delivery must not run the callback after shutdown, since what it captured
    // may no longer exist by then.
    requests.DeliverCompleted();
    EXPECT_FALSE(called);
    EXPECT_EQ(requests.Pending(), 0u);
}

}  // namespace
}  // namespace vp
