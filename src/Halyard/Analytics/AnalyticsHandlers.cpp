#include "Halyard/Analytics/AnalyticsHandlers.h"

#include "Halyard/CurrentPlatform.h"
#include "engine/Log.h"
#include "platform/desktop/AnalyticsSdks.h"

namespace vp {

void AnalyticsHandlerAttribution::TrackEvent(const std::string& eventID) {
    AttributionEvent event(eventID);
    const std::string& platform = CurrentPlatform::instance().platform();
    if (platform == CurrentPlatform::ANDROID) {
        event.AddCallbackParameter("os", "android");
    } else if (platform == CurrentPlatform::FIREOS) {
        event.AddCallbackParameter("os", "amazon");
    } else if (platform == CurrentPlatform::IOS) {
        event.AddCallbackParameter("os", "ios");
    }
    AttributionSdk::TrackEvent(event);
}

void AnalyticsHandlerAttribution::TrackEvent(const std::string& eventID, float /*value*/) {
    Log::Info("Attribution cannot track an event with a value; the value is dropped");
    TrackEvent(eventID);
}

void AnalyticsHandlerAttribution::TrackEvent(const std::string& eventID, int /*value*/) {
    Log::Info("Attribution cannot track an event with a value; the value is dropped");
    TrackEvent(eventID);
}

void AnalyticsHandlerGameStats::TrackEvent(const std::string& eventID) {
    GameStatsSdk::AddDesignEvent(eventID);
}

void AnalyticsHandlerGameStats::TrackEvent(const std::string& eventID, float value) {
    GameStatsSdk::AddDesignEvent(eventID, value);
}

void AnalyticsHandlerGameStats::TrackEvent(const std::string& eventID, int value) {
    GameStatsSdk::AddDesignEvent(eventID, static_cast<float>(value));
}

}  // namespace vp
