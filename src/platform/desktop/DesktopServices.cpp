#include "platform/desktop/DesktopServices.h"

#include "engine/EngineContext.h"
#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "platform/desktop/AdvertisingIdService.h"
#include "platform/desktop/AnalyticsSdks.h"
#include "platform/desktop/AppActivity.h"
#include "platform/desktop/HttpRequests.h"
#include "platform/desktop/LocalNotificationService.h"
#include "platform/desktop/SocialSdk.h"
#include "platform/desktop/UrlOpener.h"
#include "services/AdvertisingId.h"
#include "services/AppActivity.h"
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
}

}  // namespace vp
