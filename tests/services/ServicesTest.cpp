#include "services/Services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/EngineContext.h"
#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/HttpRequests.h"
#include "platform/desktop/LocalNotificationService.h"
#include "platform/desktop/SocialSdk.h"
#include "services/AdvertisingId.h"
#include "services/Analytics.h"
#include "services/AppActivity.h"
#include "services/OnlineSettings.h"
#include "services/UrlOpener.h"
#include "support/LoopbackHttpServer.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

// A run whose start-up wired nothing says which service it lacks, rather than reaching some
// other run's.
TEST(ServicesTest, AnUnwiredRunNamesTheServiceItLacks) {
    auto bare = EngineContext::Make();
    EngineContext::Scope in(*bare);
    EXPECT_FALSE(services::IsProvided<services::UrlOpener>(*bare));
    try {
        services::Get<services::UrlOpener>();
        FAIL() << "no URL opener is wired";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("URL opener"), std::string::npos) << e.what();
    }
}

// Behind each interface is the stand-in of the run in force, the one the run's own tests and
// tools configure: two runs have two of each.
TEST(ServicesTest, EachRunResolvesItsOwnStandIns) {
    auto other = EngineContext::Make();
    DesktopServices::Install(*other);
    services::AdMediation* otherMediation = nullptr;
    {
        EngineContext::Scope in(*other);
        otherMediation = &services::Get<services::AdMediation>();
        EXPECT_EQ(otherMediation, &AdMediationSdk::Instance());
    }
    // This test's run, wired as every test's is.
    EXPECT_EQ(&services::Get<services::AdMediation>(), &AdMediationSdk::Instance());
    EXPECT_NE(&services::Get<services::AdMediation>(), otherMediation);
    EXPECT_EQ(&services::Get<services::AdNetwork>(), &AdNetworkSdk::Instance());
    EXPECT_EQ(&services::Get<services::SocialNetwork>(), &SocialSdk::Instance());
    EXPECT_EQ(&services::Get<services::LocalNotifications>(),
              &LocalNotificationService::Instance());
    EXPECT_EQ(&services::Get<services::Http>(), &HttpRequests::Instance());
    const EngineContext& here = EngineContext::Current();
    EXPECT_TRUE(services::IsProvided<services::AdvertisingId>(here));
    EXPECT_TRUE(services::IsProvided<services::Attribution>(here));
    EXPECT_TRUE(services::IsProvided<services::GameStats>(here));
    EXPECT_TRUE(services::IsProvided<services::AppActivity>(here));
    EXPECT_TRUE(services::IsProvided<services::UrlOpener>(here));
}

// The HTTP requests of a run keep to the limits of its online settings: plain http to a
// loopback server only once the settings allow it.
TEST(ServicesTest, RequestsTakeTheLimitsOfTheRunsOnlineSettings) {
    test::LoopbackHttpServer server(200);
    services::Http& http = services::Get<services::Http>();
    HttpResult first, second;
    http.Get(server.Base() + "/", [&](const HttpResult& r) { first = r; });
    OnlineSettings settings;
    settings.http.allowPlainHttpToLoopback = true;
    OnlineSettings::Set(settings);
    http.Get(server.Base() + "/", [&](const HttpResult& r) { second = r; });
    ASSERT_TRUE(HttpRequests::Instance().WaitAll(5s));
    EXPECT_FALSE(first.ok);
    EXPECT_NE(first.error.find("http"), std::string::npos) << first.error;
    EXPECT_TRUE(second.ok) << second.error;
}

}  // namespace
}  // namespace vp
