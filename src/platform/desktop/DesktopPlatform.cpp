#include "platform/desktop/DesktopPlatform.h"

#include "engine/Element.h"
#include "engine/Time.h"
#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/AdPresenter.h"
#include "platform/desktop/AnalyticsSdks.h"
#include "platform/desktop/EventsFile.h"
#include "platform/desktop/HttpRequests.h"
#include "platform/desktop/LocalNotificationService.h"
#include "platform/desktop/NotificationToast.h"
#include "platform/desktop/SocialSdk.h"
#include "platform/desktop/UrlOpener.h"

namespace vp {

void DesktopPlatform::Update(float dt) {
    // The presenter goes first, so events its callbacks queue with no delay are delivered by the
    // SDK updates below in the same frame.
    AdPresenter::Current().Update(dt);
    AdNetworkSdk::Instance().Update(dt);
    AdMediationSdk::Instance().Update(dt);
    LocalNotificationService::Instance().Update();
    NotificationToast::Instance().Update(dt);
    SocialSdk::Instance().Update(dt);
    HttpRequests::Instance().DeliverCompleted();
    // A link the player tapped that nothing could open is said on screen, not only logged.
    for (const std::string& line : UrlOpener::TakeFailures())
        NotificationToast::Instance().ShowMessage("LINK NOT OPENED", line);
}

void DesktopPlatformPump::Awake() {
    element().SurviveScreenLoads();
    AdPresenter::Install(&AdOverlayPresenter::Instance());
    LocalNotificationService::Instance().SetPoster(&NotificationToast::Instance());
}

void DesktopPlatformPump::Update() {
    // Unscaled, because this method sets the time scale to 0: with scaled time the ad's own timer
    // would stop too.
    DesktopPlatform::Update(Time::UnscaledDeltaTime());
    const bool pause = AdMediationSdk::Instance().PausesGame();
    // Acts only on a change. Saving the scale on every paused frame would overwrite the game's
    // value, say 1.5, with 0.
    if (pause && !pausedGame_) {
        timeScaleBefore_ = Time::TimeScale();
        Time::SetTimeScale(0.0f);
    } else if (!pause && pausedGame_) {
        Time::SetTimeScale(timeScaleBefore_);
    }
    pausedGame_ = pause;
}

void DesktopPlatformPump::OnDestroy() {
    // Destroyed during a pausing ad, the pump would otherwise leave the game at scale 0.
    if (pausedGame_) Time::SetTimeScale(timeScaleBefore_);
    AdOverlayPresenter::Instance().Forget();
    NotificationToast::Instance().Forget();
    AdPresenter::Install(nullptr);
    LocalNotificationService::Instance().SetPoster(nullptr);
}

VP_REGISTER_COMPONENT(DesktopPlatformPump);

}  // namespace vp
