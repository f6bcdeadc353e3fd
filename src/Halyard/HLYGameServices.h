#pragma once

#include "game/GameServices.h"

namespace vp {

// The game screen's services through the framework: events to HLY::analytics, interstitials
// from HLY::ads (one closed callback per shown interstitial), the gift's remaining time from
// the gift timer once one runs. The framework start-up installs it.
class HLYGameServices final : public GameServices {
  public:
    void ReportEvent(std::string_view eventId) override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    std::optional<std::int64_t> CoinGiftRemainingSeconds() override;
};

}  // namespace vp
