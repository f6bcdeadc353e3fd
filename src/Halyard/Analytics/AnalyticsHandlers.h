#pragma once

#include <string>

#include "Halyard/Analytics/AnalyticsConfiguration.h"
#include "events/AnalyticsEventCatalogue.h"

namespace vp {

class IAnalyticsHandler {
  public:
    virtual ~IAnalyticsHandler() = default;
    virtual void Init(const AnalyticsConfiguration& configuration) = 0;
    virtual void TrackEvent(const std::string& eventID) = 0;
    virtual void TrackEvent(const std::string& eventID, float value) = 0;
    virtual void TrackEvent(const std::string& eventID, int value) = 0;
};

// The attribution service. Also the holder of the event catalogue: the event constants read as
// AnalyticsHandlerAttribution::HANDS_PLAYED.
class AnalyticsHandlerAttribution final : public IAnalyticsHandler, public AnalyticsEventCatalogue {
  public:
    void Init(const AnalyticsConfiguration&) override {}
    // Sends the event with the callback parameter "os" ("android", "amazon", "ios"; none in
    // the editor).
    void TrackEvent(const std::string& eventID) override;
    // The attribution service takes no values: a notice is logged and the event goes without.
    void TrackEvent(const std::string& eventID, float value) override;
    void TrackEvent(const std::string& eventID, int value) override;
};

// The game-analytics service: design events, with their value when given.
class AnalyticsHandlerGameStats final : public IAnalyticsHandler {
  public:
    void Init(const AnalyticsConfiguration&) override {}
    void TrackEvent(const std::string& eventID) override;
    void TrackEvent(const std::string& eventID, float value) override;
    void TrackEvent(const std::string& eventID, int value) override;
};

// The engine vendor's analytics: forwards nothing.
class AnalyticsHandlerEngineStats final : public IAnalyticsHandler {
  public:
    void Init(const AnalyticsConfiguration&) override {}
    void TrackEvent(const std::string&) override {}
    void TrackEvent(const std::string&, float) override {}
    void TrackEvent(const std::string&, int) override {}
};

class AnalyticsHandlerDebug final : public IAnalyticsHandler {
  public:
    void Init(const AnalyticsConfiguration&) override {}
    void TrackEvent(const std::string&) override {}
    void TrackEvent(const std::string&, float) override {}
    void TrackEvent(const std::string&, int) override {}
};

}  // namespace vp
