/*
 * Checks the links that lead out of the game: the feedback mail link and the cross-promotion
 * impression and click-through. Impressions go over HTTP to loopback servers, while a launcher
 * callback takes the browser's place. Both take their URLs from the shared OnlineSettings, so a
 * URL must be set before the call that uses it.
 */
#include "screens/OutsideLinks.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/desktop/HttpRequests.h"
#include "platform/desktop/UrlOpener.h"
#include "services/OnlineSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

TEST(OutsideLinks, FeedbackMailLinkEscapesSpacesAsPercentTwenty) {
    EXPECT_EQ(MyEscapeURL("a+b c"), "a%2Bb%20c");
    const std::string link = FeedbackMailLink("support@example.com", "Deuces Wild Ferrow");
    EXPECT_EQ(link, "mailto:support@example.com?subject=Deuces%20Wild%20Ferrow%20Feedback&body=");
    EXPECT_TRUE(UrlOpener::Check(link).empty());
}

class CrossPromotionTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Requests, settings and launcher are shared static state; without this reset a later test
        // would inherit them.
        HttpRequests::Instance().Shutdown();
        OnlineSettings::Set(OnlineSettings{});
        UrlOpener::SetLauncher({});
    }
};

TEST_F(CrossPromotionTest, ImpressionIsFireAndForgetAndOnlyLogged) {
    test::LoopbackHttpServer server(200);
    test::LoopbackHttpServer broken(503);
    OnlineSettings s;
    s.http.allowPlainHttpToLoopback = true;
    s.crossPromotionImpressionUrl = server.Base() + "/impression/abc123";
    OnlineSettings::Set(s);
    test::LogCapture log;
    CrossPromotion::SendImpression();
    s.crossPromotionImpressionUrl = broken.Base() + "/impression/abc123";
    // The first request may still be running here; the target checked below shows that it kept its
    // own URL.
    OnlineSettings::Set(s);
    CrossPromotion::SendImpression();
    // Sending does not wait for an answer, so targets and log lines are read only after this.
    ASSERT_TRUE(HttpRequests::Instance().WaitAll(10s));
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/impression/abc123"});
    EXPECT_EQ(log.Count("Cross-promotion impression sent"), 1u);
    EXPECT_EQ(log.Count("Cross-promotion impression failed: HTTP status 503"), 1u);
    EXPECT_EQ(broken.Targets().size(), 1u);  // no retry
}

TEST_F(CrossPromotionTest, UnsetLinksSendAndOpenNothing) {
    bool opened = false;
    // The assignment's value is also the launcher's result, so a call records itself and reports
    // success.
    UrlOpener::SetLauncher([&](const std::string&) { return opened = true; });
    test::LogCapture log;
    CrossPromotion::SendImpression();
    EXPECT_FALSE(CrossPromotion::OpenClickThrough());
    EXPECT_EQ(HttpRequests::Instance().Pending(), 0u);
    EXPECT_FALSE(opened);
    EXPECT_EQ(log.Lines().size(), 2u);

    OnlineSettings s;
    s.crossPromotionClickUrl = "https://tracker.example/click/abc123";
    OnlineSettings::Set(s);
    EXPECT_TRUE(CrossPromotion::OpenClickThrough());
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace vp
