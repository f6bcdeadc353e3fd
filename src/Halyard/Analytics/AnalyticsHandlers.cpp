/*
 * Forwards analytics events to the attribution and game-analytics services. The attribution
 * handler tags each event with the platform's "os" value, and its two overloads with a value drop
 * it and go through the plain one; the game-analytics handler passes values on.
 */
#include "Halyard/Analytics/AnalyticsHandlers.h"

#include "Halyard/CurrentPlatform.h"
#include "engine/Log.h"
#include "services/Analytics.h"
#include "services/Services.h"

namespace vp {

void AnalyticsHandlerAttribution::TrackEvent(const std::string& eventID) {
    AttributionEvent event(eventID);
    const std::string& platform = CurrentPlatform::instance().platform();
    if (platform == CurrentPlatform::ANDROID) {
        // Fire OS is a platform id of its own, so it needs its own branch. A desktop player reads
        // as the editor and sends no "os".
        event.AddCallbackParameter("os", "android");
    } else if (platform == CurrentPlatform::FIREOS) {
        event.AddCallbackParameter("os", "amazon");
    } else if (platform == CurrentPlatform::IOS) {
        event.AddCallbackParameter("os", "ios");
    }
    services::Get<services::Attribution>().TrackEvent(event);
}

void AnalyticsHandlerAttribution::TrackEvent(const std::string& eventID, float /*value*/) {
    Log::Info("Attribution cannot track an event with a value; the value is dropped");
    // Picks the overload without a value, so this does not recurse.
    TrackEvent(eventID);
}

void AnalyticsHandlerAttribution::TrackEvent(const std::string& eventID, int /*value*/) {
    Log::Info("Attribution cannot track an event with a value; the value is dropped");
    TrackEvent(eventID);
}

void AnalyticsHandlerGameStats::TrackEvent(const std::string& eventID) {
    services::Get<services::GameStats>().AddDesignEvent(eventID);
}

void AnalyticsHandlerGameStats::TrackEvent(const std::string& eventID, float value) {
    services::Get<services::GameStats>().AddDesignEvent(eventID, value);
}

void AnalyticsHandlerGameStats::TrackEvent(const std::string& eventID, int value) {
    // The service is given a float, which holds whole numbers exactly up to 16777216.
    services::Get<services::GameStats>().AddDesignEvent(eventID, static_cast<float>(value));
}

}  // namespace vp
