/*
 * Gives game code fixed names for four services while the managers behind them change with the
 * engine context. A call goes through a constant object to Service(), which asks the manager's
 * instance() again, then to the manager's method of the same name. HLYConfiguration::Init runs the
 * Init methods in order: platform strings, then ads, notifications and analytics, the last three
 * only when their switches are on.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Halyard/Ads/AdManager.h"
#include "Halyard/Analytics/AnalyticsManager.h"
#include "Halyard/PlatformStringManager.h"
#include "engine/ContextField.h"
#include "notifications/NotificationManager.h"

namespace vp {

// The framework's service locator. Every game part reaches the services through it:
//   HLY::ads            interstitials and rewarded videos
//   HLY::notifications  local notifications
//   HLY::platformString per-platform texts (GetString("storeURL"))
//   HLY::analytics      event tracking
// The services do nothing until the framework start-up (HLYConfiguration) has run.
//
// Each name stands for the service of the run in progress: the services live in the engine
// context, and every call goes to the current context's, so a fresh context has fresh services.
class HLY {
  public:
    HLY() = delete;

    // An event of the current context's ad service, with the event's own accessors.
    template <AdEventHandler AdManager::*Member>
    struct AdEvent {
        // Member is fixed at compile time, but the manager it is applied to is looked up on each
        // call.
        static AdEventHandler& Event() { return AdManager::instance().*Member; }
        AdEventHandler::Token Add(AdEventHandler::Callback callback) const {
            return Event().Add(std::move(callback));
        }
        // A token comes from the event of the manager current at Add, so remove it while that same
        // context is current.
        void Remove(AdEventHandler::Token token) const { Event().Remove(token); }
        bool HasSubscribers() const { return Event().HasSubscribers(); }
        void Raise() const { Event().Raise(); }
    };

    struct Ads {
        static AdManager& Service() { return AdManager::instance(); }
        // The service itself, for code that keeps a reference for a while.
        operator AdManager&() const { return Service(); }

        AdEvent<&AdManager::OnInterstitialAdClosedEvent> OnInterstitialAdClosedEvent;
        AdEvent<&AdManager::OnUnskippableVideoAdFinishedEvent> OnUnskippableVideoAdFinishedEvent;
        AdEvent<&AdManager::OnUnskippableVideoAdAbortedEvent> OnUnskippableVideoAdAbortedEvent;
        AdEvent<&AdManager::OnUnskippableVideoAdOpenedEvent> OnUnskippableVideoAdOpenedEvent;

        void Init(const AdConfiguration& configuration) const { Service().Init(configuration); }
        // HLYConfiguration::Update calls this after a start without a connection, once the network
        // is reachable, and only if IsInitialised() is true.
        void RetryInit() const { Service().RetryInit(); }
        void ShowInterstitialAd() const { Service().ShowInterstitialAd(); }
        void ShowUnskippableVideoAd() const { Service().ShowUnskippableVideoAd(); }
        bool IsInterstitialAdReady() const { return Service().IsInterstitialAdReady(); }
        bool IsUnskippableVideoAdReady() const { return Service().IsUnskippableVideoAdReady(); }
        void OnInterstitialAdClosed() const { Service().OnInterstitialAdClosed(); }
        void OnUnskippableVideoAdClosed(bool finished) const {
            Service().OnUnskippableVideoAdClosed(finished);
        }
        void OnUnskippableVideoAdOpened() const { Service().OnUnskippableVideoAdOpened(); }
        bool IsInitialised() const { return Service().IsInitialised(); }
        const std::optional<AdConfiguration>& configuration() const {
            return Service().configuration();
        }

        using AdIDs = decltype(AdManager::videoAdIDs);
        // Both ID accessors return the type of videoAdIDs, so the manager's two ID fields must
        // keep one type or the second accessor stops compiling.
        static AdIDs& VideoAdIDs() { return Service().videoAdIDs; }
        static AdIDs& InterstitialAdIDs() { return Service().interstitialAdIDs; }
        // Returns the owning pointer itself by reference, so a caller can replace the handler held
        // in the manager's field.
        static std::unique_ptr<IUnskippableVideoAdHandler>& VideoHandler() {
            return Service().unskippableVideoHandler;
        }
        static std::unique_ptr<IInterstitialAdHandler>& InterstitialHandler() {
            return Service().interstitialAdHandler;
        }
        static std::string& VideoAdID() { return Service().unskippableVideoAdID; }
        static std::string& InterstitialAdID() { return Service().interstitialAdID; }
        // These take an accessor function as template argument, not an object's address, since the
        // object differs between contexts. The accessors must stay static and be declared above.
        ContextField<&VideoAdIDs> videoAdIDs;
        ContextField<&InterstitialAdIDs> interstitialAdIDs;
        ContextField<&VideoHandler> unskippableVideoHandler;
        ContextField<&InterstitialHandler> interstitialAdHandler;
        ContextField<&VideoAdID> unskippableVideoAdID;
        ContextField<&InterstitialAdID> interstitialAdID;
    };

    struct Notifications {
        static NotificationManager& Service() { return NotificationManager::instance(); }
        // The reference is bound to the manager current at the conversion and does not follow a
        // later context change.
        operator NotificationManager&() const { return Service(); }

        void Init() const { Service().Init(); }
        // The ID comes before the delay and both are int, so swapped arguments still compile: 7,
        // 60 means ID 7 after 60 seconds, and CancelNotification(7) takes the same ID.
        void ScheduleNotification(const std::string& title, const std::string& text,
                                  int notificationID, int delayInSeconds) const {
            Service().ScheduleNotification(title, text, notificationID, delayInSeconds);
        }
        void CancelNotification(int notificationID) const {
            Service().CancelNotification(notificationID);
        }
        void RequestNotificationPermission() const { Service().RequestNotificationPermission(); }
        bool IsInitialised() const { return Service().IsInitialised(); }
    };

    struct PlatformStrings {
        static PlatformStringManager& Service() { return PlatformStringManager::instance(); }
        operator PlatformStringManager&() const { return Service(); }

        void Init(const PlatformStringConfiguration& configuration) const {
            Service().Init(configuration);
        }
        std::string GetString(std::string_view stringID) const {
            return Service().GetString(stringID);
        }
        bool Has(std::string_view stringID) const { return Service().Has(stringID); }
    };

    struct Analytics {
        static AnalyticsManager& Service() { return AnalyticsManager::instance(); }
        operator AnalyticsManager&() const { return Service(); }

        void Init(const AnalyticsConfiguration& configuration) const {
            Service().Init(configuration);
        }
        void TrackEvent(const std::string& eventID) const { Service().TrackEvent(eventID); }
        // The value's type picks the overload: 3 goes to int and 3.0f to float, while 3.0 is a
        // double, which fits both equally and does not compile.
        void TrackEvent(const std::string& eventID, float value) const {
            Service().TrackEvent(eventID, value);
        }
        void TrackEvent(const std::string& eventID, int value) const {
            Service().TrackEvent(eventID, value);
        }
        bool IsInitialised() const { return Service().IsInitialised(); }
    };

    // The objects are constexpr and therefore const, so a forwarding method must be const to be
    // callable here; state that changes belongs in the managers.
    static constexpr Ads ads{};
    static constexpr Notifications notifications{};
    static constexpr PlatformStrings platformString{};
    static constexpr Analytics analytics{};
};

}  // namespace vp
