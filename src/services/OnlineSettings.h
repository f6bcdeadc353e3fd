#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "services/Http.h"

namespace vp {

// What the game needs to reach outside, as it sees it: the stats server and its signing key,
// the HTTP limits, the URL opener and the outside pages. Read from the "online" section of the
// configuration file; the environment variables VPOKER_STATS_HOST and
// VPOKER_STATS_SIGNING_KEY override the file. The signing key is a secret: it is never
// logged, shown or written anywhere by the game.
struct OnlineSettings {
    // "stats.example.com" (https), or a base such as "https://example.com/api" or, with
    // allowPlainHttpToLoopback, "http://127.0.0.1:8080". "" = no stats report is sent.
    std::string statsHost;
    std::string statsSigningKey;
    HttpSettings http;
    std::string urlOpener = "xdg-open";

    // The cross-promotion tracker's links and the outside pages of the options popup.
    std::string crossPromotionImpressionUrl;
    std::string crossPromotionClickUrl;
    std::string feedbackAddress;
    std::string socialPageUrl;
    std::string secondSocialPageUrl;
    std::string privacyPageUrl;

    // The "online" section: keys left out keep their defaults; a value of the wrong kind is
    // reported in one error line (naming the key, never a secret's value) and its default
    // kept. Never throws.
    static OnlineSettings FromJson(const nlohmann::json& section, std::string_view origin);
    // The environment's overrides, applied over these settings.
    void ApplyEnvironment();

    // The settings of the run (the engine context; defaults until Set). The HTTP requests and
    // the URL opener of the run take their limits and their program from here.
    static const OnlineSettings& Current();
    static void Set(OnlineSettings settings);
};

}  // namespace vp
