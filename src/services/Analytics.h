#pragma once

#include <map>
#include <string>
#include <utility>

namespace vp {

// An attribution event: its token and its callback parameters.
struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void AddCallbackParameter(const std::string& key, const std::string& value) {
        callbackParameters[key] = value;
    }
    std::string token;
    std::map<std::string, std::string> callbackParameters;
};

namespace services {

// The attribution SDK: events by token, with callback parameters.
class Attribution {
  public:
    static constexpr const char* kName = "attribution";

    virtual ~Attribution() = default;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

// The game-analytics SDK: design events, with a value or without.
class GameStats {
  public:
    static constexpr const char* kName = "game analytics";

    virtual ~GameStats() = default;
    // The start screen starts the SDK on every arrival.
    virtual void Initialize() = 0;
    virtual void AddDesignEvent(const std::string& eventId) = 0;
    virtual void AddDesignEvent(const std::string& eventId, float value) = 0;
};

}  // namespace services
}  // namespace vp
