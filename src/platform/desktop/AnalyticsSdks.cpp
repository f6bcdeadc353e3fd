/*
 * Passes events on to EventsFile under a provider name and keeps a little state for each SDK in
 * the engine context. Tracking an event does not look at that state; only Initialize requires the
 * scene object to have been created first.
 */
#include "platform/desktop/AnalyticsSdks.h"

#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "platform/desktop/EventsFile.h"

namespace vp {

namespace {
struct AttributionState {
    bool object = false;
};
struct GameStatsState {
    bool object = false;
    std::string gameKey;
    std::string secretKey;
    int initializeCalls = 0;
};
AttributionState& Attribution() {
    return EngineContext::Current().Get<AttributionState>();
}
GameStatsState& GameStats() {
    return EngineContext::Current().Get<GameStatsState>();
}
}  // namespace

void AttributionSdk::CreateObject() {
    Attribution().object = true;
}
bool AttributionSdk::ObjectExists() {
    return Attribution().object;
}
void AttributionSdk::TrackEvent(const AttributionEvent& event) {
    EventsFile::Append("attribution", event.token, event.callbackParameters, std::nullopt);
}
// A repeated call replaces both keys but leaves the count of initialisations as it was.
void GameStatsSdk::CreateObject(const std::string& gameKey, const std::string& secretKey) {
    GameStatsState& s = GameStats();
    s.object = true;
    s.gameKey = gameKey;
    s.secretKey = secretKey;
}
bool GameStatsSdk::ObjectExists() {
    return GameStats().object;
}
void GameStatsSdk::Initialize() {
    GameStatsState& s = GameStats();
    // A start without the object only warns and is not counted, so InitializeCalls gives the
    // starts that came after CreateObject.
    if (!s.object) {
        Log::Warning("Game analytics: started without its scene object");
        return;
    }
    ++s.initializeCalls;
}
int GameStatsSdk::InitializeCalls() {
    return GameStats().initializeCalls;
}
void GameStatsSdk::AddDesignEvent(const std::string& eventId) {
    // No value is passed as nullopt, which keeps such an event distinct from one whose value is 0.
    EventsFile::Append("gameStats", eventId, {}, std::nullopt);
}
void GameStatsSdk::AddDesignEvent(const std::string& eventId, float value) {
    EventsFile::Append("gameStats", eventId, {}, static_cast<double>(value));
}
}  // namespace vp
