/*
 * Checks that online settings are read from JSON first and then overridden by environment
 * variables, and that a value of the wrong type or range leaves the field's default in place.
 */
#include "services/OnlineSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

TEST(OnlineSettings, FileThenEnvironmentAndBadValuesKeepDefaults) {
    test::LogCapture log;
    OnlineSettings s = OnlineSettings::FromJson(nlohmann::json::parse(R"({
        "statsHost": "stats.example.com",
        "statsSigningKey": 1234567890,
        "requestTimeoutSeconds": 0,
        "connectTimeoutSeconds": 5,
        "allowPlainHttpToLoopback": "yes",
        "privacyPageUrl": "https://example.com/privacy"
    })"),
                                                "vpoker.json");
    EXPECT_EQ(s.statsHost, "stats.example.com");
    EXPECT_EQ(s.statsSigningKey, "");  // a number is not a key
    EXPECT_EQ(s.http.totalTimeoutSeconds, 30);
    EXPECT_EQ(s.http.connectTimeoutSeconds, 5);
    EXPECT_FALSE(s.http.allowPlainHttpToLoopback);
    EXPECT_EQ(s.privacyPageUrl, "https://example.com/privacy");
    // One line for each rejected value: the numeric key, the timeout of 0 and the text "yes" where
    // a boolean is wanted.
    EXPECT_EQ(log.Count("\"online\"."), 3u);
    EXPECT_EQ(log.Count("1234567890"), 0u);  // a bad key's value is never shown

    {
        test::ScopedEnv key("VPOKER_STATS_SIGNING_KEY", "Zq81kPw0aB");
        test::ScopedEnv host("VPOKER_STATS_HOST", nullptr);
        s.ApplyEnvironment();
    }
    EXPECT_EQ(s.statsSigningKey, "Zq81kPw0aB");
    // The environment gave no host, so the one from the file stays.
    EXPECT_EQ(s.statsHost, "stats.example.com");

    // An array has no named fields, so the defaults remain.
    EXPECT_EQ(OnlineSettings::FromJson(nlohmann::json::array(), "vpoker.json").statsHost, "");
}

}  // namespace
}  // namespace vp
