#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vp {

// What the game screen asks of the services outside it: analytics, interstitials and the coin
// gift. This base gives the quiet answers: events go nowhere, no interstitial is ever ready and
// no gift timer runs. Nothing here ever fails.
class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual void ReportEvent(std::string_view eventId) { (void)eventId; }
    virtual bool IsInterstitialReady() { return false; }
    // Shows an interstitial; onClosed runs once when it has been closed, or at once when it
    // could not be shown.
    virtual void ShowInterstitial(std::function<void()> onClosed) { (void)onClosed; }
    // Seconds until the coin gift is ready: 0 when it is ready, nullopt when no gift timer runs.
    virtual std::optional<std::int64_t> CoinGiftRemainingSeconds() { return std::nullopt; }

    // The services in use: the framework's (analytics, ads, the gift timer) unless Set says
    // otherwise. Set(nullptr) goes back to the framework's.
    static GameServices& Get();
    static void Set(std::unique_ptr<GameServices> services);
    // The quiet answers, for tools and tests that want no gift and no ads.
    static std::unique_ptr<GameServices> Quiet() { return std::make_unique<GameServices>(); }
};

// The framework's services behind HLY and the coin gift timer. Until the framework has started
// they answer as the quiet ones do; an exception of theirs is logged, never passed on.
class FrameworkGameServices : public GameServices {
  public:
    void ReportEvent(std::string_view eventId) override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    std::optional<std::int64_t> CoinGiftRemainingSeconds() override;
};

}  // namespace vp
