/*
 * Chooses one analytics provider and sends it the events. Init builds a table of handler creators,
 * creates the configured handler and initialises it; each TrackEvent checks the id first and then
 * forwards to that handler if there is one.
 */
#include "Halyard/Analytics/AnalyticsManager.h"

#include <stdexcept>

#include "Halyard/ArgumentException.h"
#include "engine/EngineContext.h"

namespace vp {

namespace {
// Runs before the handler is tested, so an empty id raises even when Init has not been called.
void CheckEventID(const std::string& eventID) {
    if (eventID.empty()) throw ArgumentException("eventID must not be an empty string", "eventID");
}
}  // namespace

AnalyticsManager& AnalyticsManager::instance() {
    return EngineContext::Current().Get<AnalyticsManager>();
}

void AnalyticsManager::Init(const AnalyticsConfiguration& configuration) {
    using SP = AnalyticsProvider::ServiceProvider;
    handler = {};
    handler.emplace(SP::EngineStats, &HandlerCreator<AnalyticsHandlerEngineStats>::Create);
    handler.emplace(SP::GameStats, &HandlerCreator<AnalyticsHandlerGameStats>::Create);
    handler.emplace(SP::Attribution, &HandlerCreator<AnalyticsHandlerAttribution>::Create);
    handler.emplace(SP::Debug, &HandlerCreator<AnalyticsHandlerDebug>::Create);
    // A number from the configuration file can lie outside the enum. Provider 7, for instance,
    // finds no entry and raises with '7' in the message, leaving an earlier handler in place.
    const auto it = handler.find(configuration.serviceProvider);
    if (it == handler.end()) {
        throw std::out_of_range(
            "The given key '" +
            std::to_string(static_cast<std::int32_t>(configuration.serviceProvider)) +
            "' was not present in the provider table.");
    }
    // The table holds creators, so only the chosen handler is built; assigning it destroys the one
    // before.
    analyticsHandler = it->second();
    analyticsHandler->Init(configuration);
}

void AnalyticsManager::TrackEvent(const std::string& eventID) {
    CheckEventID(eventID);
    if (analyticsHandler) analyticsHandler->TrackEvent(eventID);
}

void AnalyticsManager::TrackEvent(const std::string& eventID, float value) {
    CheckEventID(eventID);
    if (analyticsHandler) analyticsHandler->TrackEvent(eventID, value);
}

void AnalyticsManager::TrackEvent(const std::string& eventID, int value) {
    CheckEventID(eventID);
    if (analyticsHandler) analyticsHandler->TrackEvent(eventID, value);
}

}  // namespace vp
