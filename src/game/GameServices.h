#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vp {

// What the game screen asks of the services outside it: analytics, interstitials and the coin
// gift. Until the app connects the real services, the quiet answer holds: events go nowhere,
// no interstitial is ever ready and no gift is due. Nothing here ever fails.
class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual void ReportEvent(std::string_view eventId) { (void)eventId; }
    virtual bool IsInterstitialReady() { return false; }
    // Shows an interstitial; onClosed runs once when it has been closed.
    virtual void ShowInterstitial(std::function<void()> onClosed) { (void)onClosed; }
    // Seconds until the coin gift is ready: 0 when it is ready, nullopt when no gift timer runs.
    virtual std::optional<std::int64_t> CoinGiftRemainingSeconds() { return std::nullopt; }

    // The services in use; the quiet ones until Set is called. Set(nullptr) goes back to them.
    static GameServices& Get();
    static void Set(std::unique_ptr<GameServices> services);
};

}  // namespace vp
