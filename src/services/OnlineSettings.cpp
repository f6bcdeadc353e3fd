/*
 * Turns the "online" section into a settings object and keeps the run's copy in a slot of the
 * engine context. FromJson starts from the defaults, and each reader overwrites one field when its
 * key is present with a fitting value, so a bad value costs only its own field. ApplyEnvironment
 * has to follow FromJson on the same object for the environment to win. Set then publishes the
 * result that Current hands out.
 */
#include "services/OnlineSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

namespace {

OnlineSettings& TheSettings() {
    return EngineContext::Current().Get<OnlineSettings>();
}

// Takes the key and the expected kind but not the value found, so a mistyped signing key cannot
// reach the log.
void BadValue(std::string_view origin, std::string_view key, std::string_view expected) {
    Log::Error(std::string(origin) + ": \"online\"." + std::string(key) + " must be " +
               std::string(expected) + "; the default is used");
}

// On entry out holds the default, and it is touched only by a text. A missing key is silent, while
// an explicit null counts as a wrong kind and is reported.
void ReadString(const nlohmann::json& j, std::string_view origin, const char* key,
                std::string& out) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        BadValue(origin, key, "a text");
    }
}

void ReadBool(const nlohmann::json& j, std::string_view origin, const char* key, bool& out) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) {
        out = it->get<bool>();
    } else {
        BadValue(origin, key, "true or false");
    }
}

void ReadSeconds(const nlohmann::json& j, std::string_view origin, const char* key, long& out) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    // The type test comes first because get<long long>() throws on a text. 1 and 600 pass; 0, 601
    // and 30.0 (a floating-point number in JSON) do not. An unsigned value too large for long long
    // turns negative and fails the lower bound.
    if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 600) {
        out = static_cast<long>(it->get<long long>());
    } else {
        BadValue(origin, key, "a whole number of seconds from 1 to 600");
    }
}

}  // namespace

OnlineSettings OnlineSettings::FromJson(const nlohmann::json& section, std::string_view origin) {
    OnlineSettings s;
    if (section.is_null()) return s;
    // find() on a list or a number just finds nothing, so without this test a malformed section
    // would silently pass for an empty one.
    if (!section.is_object()) {
        Log::Error(std::string(origin) + ": \"online\" must be an object; the defaults are used");
        return s;
    }
    ReadString(section, origin, "statsHost", s.statsHost);
    ReadString(section, origin, "statsSigningKey", s.statsSigningKey);
    ReadBool(section, origin, "allowPlainHttpToLoopback", s.http.allowPlainHttpToLoopback);
    ReadSeconds(section, origin, "connectTimeoutSeconds", s.http.connectTimeoutSeconds);
    ReadSeconds(section, origin, "requestTimeoutSeconds", s.http.totalTimeoutSeconds);
    ReadString(section, origin, "urlOpener", s.urlOpener);
    ReadString(section, origin, "crossPromotionImpressionUrl", s.crossPromotionImpressionUrl);
    ReadString(section, origin, "crossPromotionClickUrl", s.crossPromotionClickUrl);
    ReadString(section, origin, "feedbackAddress", s.feedbackAddress);
    ReadString(section, origin, "socialPageUrl", s.socialPageUrl);
    ReadString(section, origin, "secondSocialPageUrl", s.secondSocialPageUrl);
    ReadString(section, origin, "privacyPageUrl", s.privacyPageUrl);
    return s;
}

void OnlineSettings::ApplyEnvironment() {
    // getenv gives null for an unset variable, which must not be assigned to a std::string. A
    // variable that is set replaces the file's value, even when it is empty.
    if (const char* host = std::getenv("VPOKER_STATS_HOST"); host != nullptr) statsHost = host;
    if (const char* key = std::getenv("VPOKER_STATS_SIGNING_KEY"); key != nullptr) {
        statsSigningKey = key;
    }
}

const OnlineSettings& OnlineSettings::Current() {
    return TheSettings();
}

// Assigns into the existing slot, so a reference obtained earlier from Current stays valid and
// shows the new values.
void OnlineSettings::Set(OnlineSettings settings) {
    TheSettings() = std::move(settings);
}

}  // namespace vp
