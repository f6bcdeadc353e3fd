#include "platform/desktop/DesktopServices.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/AdPresenter.h"
#include "platform/desktop/AdvertisingIdService.h"
#include "platform/desktop/AnalyticsSdks.h"
#include "platform/desktop/AppActivity.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/EventsFile.h"
#include "platform/desktop/HttpRequests.h"
#include "platform/desktop/LocalNotificationService.h"
#include "platform/desktop/SocialSdk.h"
#include "platform/desktop/UrlOpener.h"
#include "services/AdvertisingId.h"
#include "services/AppActivity.h"
#include "services/PlatformStartup.h"
#include "services/Services.h"
#include "services/UrlOpener.h"

namespace vp {

namespace {

// The stand-ins whose calls are static answer through these. Inside them a plain AppActivity
// or UrlOpener names the interface (the base class), so the stand-ins are named in full.
struct DesktopAttribution final : services::Attribution {
    void TrackEvent(const AttributionEvent& event) override { AttributionSdk::TrackEvent(event); }
};

struct DesktopGameStats final : services::GameStats {
    void Initialize() override { GameStatsSdk::Initialize(); }
    void AddDesignEvent(const std::string& eventId) override {
        GameStatsSdk::AddDesignEvent(eventId);
    }
    // A separate overload keeps an event without a value distinct from one whose value is 0.
    void AddDesignEvent(const std::string& eventId, float value) override {
        GameStatsSdk::AddDesignEvent(eventId, value);
    }
};

struct DesktopAdvertisingId final : services::AdvertisingId {
    std::string GetAdvertisingId() override { return AdvertisingIdService::GetAdvertisingId(); }
};

struct DesktopActivity final : services::AppActivity {
    void MoveTaskToBack(bool nonRoot) override { vp::AppActivity::MoveTaskToBack(nonRoot); }
};

struct DesktopUrlOpener final : services::UrlOpener {
    bool Open(std::string_view url) override { return vp::UrlOpener::Open(url); }
};

// The desktop's part of the framework's start-up: the stand-ins take the "desktop" and
// "social" sections, the frame pump runs beside the start-up component, and the analytics
// stand-ins make their objects.
struct DesktopStartup final : services::PlatformStartup {
    // The ad options are assigned whole, so a later call replaces them and does not merge.
    void Configure(const StandInSettings& d, const SocialStandInOptions& social) override {
        AdNetworkSdk::Instance().interstitialOptions = d.adNetworkInterstitial;
        AdNetworkSdk::Instance().rewardedOptions = d.adNetworkRewarded;
        AdMediationSdk::Instance().interstitialOptions = d.mediationInterstitial;
        AdMediationSdk::Instance().rewardedOptions = d.mediationRewarded;
        // Both presenters take the same settings; a change made for one alone would make ads
        // behave differently depending on the presenter in use.
        HeadlessAdPresenter::Instance().settings = d.adOverlay;
        AdOverlayPresenter::Instance().settings = d.adOverlay;
        // This switch governs the system notification alone; the toast or log line of a posted
        // notification does not depend on it.
        LocalNotificationService::Instance().SetDesktopNotifications(d.desktopNotifications);
        SocialSdk::Instance().Configure(social);
    }
    void CreateSupportObjects(Engine& engine, Element& holder) override {
        if (Element* e = engine.Find(DesktopPlatformPump::OBJECT_NAME);
            e != nullptr && e->GetComponent<DesktopPlatformPump>() != nullptr)
            return;
        holder.CreateChild(std::string(DesktopPlatformPump::OBJECT_NAME))
            .AddComponent<DesktopPlatformPump>();
    }
    void CreateGameStats(const std::string& gameKey, const std::string& secretKey) override {
        GameStatsSdk::CreateObject(gameKey, secretKey);
    }
    void CreateAttribution() override { AttributionSdk::CreateObject(); }
    // The lookup is stored with the current engine context and called for later events, so
    // whatever it captures has to stay valid that long.
    void NameTokensWith(NameOfToken lookup) override {
        EventsFile::SetNameOfToken(std::move(lookup));
    }
};

}  // namespace

void DesktopServices::Install(EngineContext& context) {
    services::Provide<services::AdMediation, AdMediationSdk>(context);
    services::Provide<services::AdNetwork, AdNetworkSdk>(context);
    services::Provide<services::AdvertisingId, DesktopAdvertisingId>(context);
    services::Provide<services::Attribution, DesktopAttribution>(context);
    services::Provide<services::GameStats, DesktopGameStats>(context);
    services::Provide<services::AppActivity, DesktopActivity>(context);
    services::Provide<services::SocialNetwork, SocialSdk>(context);
    services::Provide<services::LocalNotifications, LocalNotificationService>(context);
    services::Provide<services::Http, HttpRequests>(context);
    services::Provide<services::UrlOpener, DesktopUrlOpener>(context);
    services::Provide<services::PlatformStartup, DesktopStartup>(context);
}

}  // namespace vp
