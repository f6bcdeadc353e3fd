#include "platform/desktop/DesktopPlatform.h"

#include "platform/desktop/AdMediationSdk.h"
#include "platform/desktop/AdNetworkSdk.h"
#include "platform/desktop/AdPresenter.h"
#include "platform/desktop/AnalyticsSdks.h"
#include "platform/desktop/EventsFile.h"
#include "platform/desktop/LocalNotificationService.h"

namespace vp {

void DesktopPlatform::Update(float dt) {
    AdPresenter::Current().Update(dt);
    AdNetworkSdk::Instance().Update(dt);
    AdMediationSdk::Instance().Update(dt);
    LocalNotificationService::Instance().Update();
}

void DesktopPlatform::Reset() {
    HeadlessAdPresenter::Instance().Reset();
    AdNetworkSdk::Instance().Reset();
    AdMediationSdk::Instance().Reset();
    AttributionSdk::Reset();
    GameStatsSdk::Reset();
    EventsFile::Close();
    LocalNotificationService::Instance().Reset();
}

}  // namespace vp
