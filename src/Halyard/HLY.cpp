/*
 * Ties the locator's four service names to the managers obtained from their instance() functions.
 */
#include "Halyard/HLY.h"

namespace vp {

AdManager& HLY::ads = AdManager::instance();
NotificationManager& HLY::notifications = NotificationManager::instance();
PlatformStringManager& HLY::platformString = PlatformStringManager::instance();
AnalyticsManager& HLY::analytics = AnalyticsManager::instance();

}  // namespace vp
