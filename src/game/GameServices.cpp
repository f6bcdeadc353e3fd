/*
 * Forwards the game's analytics, interstitial and coin gift requests to the framework. Each engine
 * context keeps its own service object, which Get hands out and Set replaces. The framework calls
 * run inside Guarded, which turns an exception into a log line and a fallback answer.
 */
#include "game/GameServices.h"

#include <exception>
#include <memory>
#include <string>

#include "Halyard/HLY.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "rewards/CoinGift.h"

namespace vp {

namespace {
// The services the game of a run reaches (the engine context); the framework's unless set.
struct RunServices {
    std::unique_ptr<GameServices> services = std::make_unique<FrameworkGameServices>();
};
std::unique_ptr<GameServices>& Current() {
    return EngineContext::Current().Get<RunServices>().services;
}

// The fallback's type comes from fn's return type, so fn must return a value; the second catch
// takes exceptions that carry no what() text.
template <class Fn>
auto Guarded(const char* what, Fn&& fn, decltype(fn()) fallback) -> decltype(fn()) {
    try {
        return fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed");
    }
    return fallback;
}
}  // namespace

GameServices& GameServices::Get() {
    return *Current();
}

// The previous object is destroyed here, so a reference obtained earlier from Get must not be used
// afterwards.
void GameServices::Set(std::unique_ptr<GameServices> services) {
    Current() = services ? std::move(services) : std::make_unique<FrameworkGameServices>();
}

void FrameworkGameServices::ReportEvent(std::string_view eventId) {
    Guarded(
        "Reporting an analytics event",
        [&] {
            HLY::analytics.TrackEvent(std::string(eventId));
            return 0;
        },
        0);
}

bool FrameworkGameServices::IsInterstitialReady() {
    return Guarded(
        "Asking for an interstitial", [] { return HLY::ads.IsInterstitialAdReady(); }, false);
}

void FrameworkGameServices::ShowInterstitial(std::function<void()> onClosed) {
    // The handler must remove itself, but its token exists only once Add returns; the shared
    // holder is captured first and filled afterwards.
    auto token = std::make_shared<AdEventHandler::Token>(0);
    *token = HLY::ads.OnInterstitialAdClosedEvent.Add([token, onClosed] {
        HLY::ads.OnInterstitialAdClosedEvent.Remove(*token);
        if (onClosed) onClosed();
    });
    // False only when the call throws; after a normal return, onClosed waits for the closed event.
    const bool shown = Guarded(
        "Showing an interstitial",
        [] {
            HLY::ads.ShowInterstitialAd();
            return true;
        },
        false);
    if (!shown) {
        // Nothing went on screen: the ad ends at once, as a close ends it.
        HLY::ads.OnInterstitialAdClosedEvent.Remove(*token);
        if (onClosed) onClosed();
    }
}

std::optional<std::int64_t> FrameworkGameServices::CoinGiftRemainingSeconds() {
    // A failed read gives nullopt, which callers cannot tell from no timer running.
    return Guarded(
        "Reading the coin gift timer",
        []() -> std::optional<std::int64_t> {
            return CoinGift::getInstance().getRemainingSeconds();
        },
        std::optional<std::int64_t>{});
}

}  // namespace vp
