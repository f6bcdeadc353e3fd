#pragma once

#include <map>
#include <memory>
#include <string>

#include "Halyard/Analytics/AnalyticsConfiguration.h"
#include "Halyard/Analytics/AnalyticsHandlers.h"
#include "Halyard/HandlerCreator.h"

namespace vp {

class EngineContext;

// The analytics service (HLY::analytics): every event goes to the one provider chosen at Init.
//
//   HLY::analytics.TrackEvent(AnalyticsHandlerAttribution::HANDS_PLAYED);
//
// An empty eventID raises an ArgumentException "eventID must not be an empty string"
// (parameter "eventID"). Before Init, events are dropped without failing.
class AnalyticsManager {
  public:
    static AnalyticsManager& instance();

    // A provider outside the four raises std::out_of_range (a configuration error).
    void Init(const AnalyticsConfiguration& configuration);
    void TrackEvent(const std::string& eventID);
    void TrackEvent(const std::string& eventID, float value);
    void TrackEvent(const std::string& eventID, int value);

    bool IsInitialised() const { return analyticsHandler != nullptr; }

    std::map<AnalyticsProvider::ServiceProvider, HandlerFactory<IAnalyticsHandler>> handler;
    std::unique_ptr<IAnalyticsHandler> analyticsHandler;

  private:
    // Each engine context makes its own.
    friend class EngineContext;
    AnalyticsManager() = default;
};

}  // namespace vp
