#pragma once

#include <string>

#include "services/Analytics.h"

namespace vp {

// Desktop stand-ins of the attribution SDK and the game-analytics SDK. Both record every event
// in events.jsonl (see EventsFile); the provider field tells them apart.

class AttributionSdk {
  public:
    // The SDK's scene object was created (the start-up does this for the attribution provider).
    static void CreateObject();
    static bool ObjectExists();
    static void TrackEvent(const AttributionEvent& event);
};

class GameStatsSdk {
  public:
    // The key pair is a secret of the account: kept, never logged.
    static void CreateObject(const std::string& gameKey, const std::string& secretKey);
    static bool ObjectExists();
    // The start screen starts the SDK on every arrival.
    static void Initialize();
    static int InitializeCalls();
    static void AddDesignEvent(const std::string& eventId);
    static void AddDesignEvent(const std::string& eventId, float value);
};

}  // namespace vp
