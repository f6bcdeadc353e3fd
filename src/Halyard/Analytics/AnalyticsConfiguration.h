#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vp {

class AnalyticsProvider {
  public:
    enum class ServiceProvider : std::int32_t {
        EngineStats = 0,
        GameStats = 1,
        Attribution = 2,
        Debug = 3,
    };
};

// The game-analytics service's key pair (secrets: never logged).
struct GameStatsKeys {
    std::string gameKey;
    std::string secretKey;
};

// The analytics service's configuration, beside HLYConfiguration.
struct AnalyticsConfiguration {
    AnalyticsProvider::ServiceProvider serviceProvider =
        AnalyticsProvider::ServiceProvider::Attribution;
    // Templates of the SDKs' scene objects.
    std::string gameStatsObject = "GameStats";
    std::string attributionObject = "Attribution";
    GameStatsKeys gameStatsKeys;
    // Event name ("HANDS_PLAYED") to the attribution account's token; unnamed events keep
    // their default tokens.
    std::map<std::string, std::string> eventTokens;
};

}  // namespace vp
