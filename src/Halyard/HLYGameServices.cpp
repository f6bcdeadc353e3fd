/*
 * Forwards the game screen's calls to the static members of HLY and to the gift timer's hook, and
 * keeps no state of its own.
 */
#include "Halyard/HLYGameServices.h"

#include <memory>

#include "Halyard/HLY.h"
#include "notifications/EngageNotifications.h"

namespace vp {

void HLYGameServices::ReportEvent(std::string_view eventId) {
    HLY::analytics.TrackEvent(std::string(eventId));
}

bool HLYGameServices::IsInterstitialReady() {
    return HLY::ads.IsInterstitialAdReady();
}

void HLYGameServices::ShowInterstitial(std::function<void()> onClosed) {
    // Subscribed for this one show: the closed handler unsubscribes before it calls back.
    auto token = std::make_shared<AdEventHandler::Token>(0);
    *token = HLY::ads.OnInterstitialAdClosedEvent.Add([token, onClosed = std::move(onClosed)] {
        // The token is shared because Add returns it only after taking the handler; a plain copy
        // would still be 0 here.
        HLY::ads.OnInterstitialAdClosedEvent.Remove(*token);
        if (onClosed) onClosed();
    });
    try {
        HLY::ads.ShowInterstitialAd();
    } catch (...) {
        // Without this, a failed show would leave its handler subscribed and the next closed ad
        // would call this onClosed too.
        HLY::ads.OnInterstitialAdClosedEvent.Remove(*token);
        throw;
    }
}

std::optional<std::int64_t> HLYGameServices::CoinGiftRemainingSeconds() {
    if (!EngageNotifications::giftRemainingSeconds) return std::nullopt;
    return EngageNotifications::giftRemainingSeconds();
}

}  // namespace vp
