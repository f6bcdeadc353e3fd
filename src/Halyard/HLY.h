#pragma once

#include "Halyard/Ads/AdManager.h"
#include "Halyard/Analytics/AnalyticsManager.h"
#include "Halyard/PlatformStringManager.h"
#include "notifications/NotificationManager.h"

namespace vp {

// The framework's service locator. Every game part reaches the services through it:
//   HLY::ads            interstitials and rewarded videos
//   HLY::notifications  local notifications
//   HLY::platformString per-platform texts (GetString("storeURL"))
//   HLY::analytics      event tracking
// The services do nothing until the framework start-up (HLYConfiguration) has run.
class HLY {
  public:
    HLY() = delete;

    static AdManager& ads;
    static NotificationManager& notifications;
    static PlatformStringManager& platformString;
    static AnalyticsManager& analytics;
};

}  // namespace vp
