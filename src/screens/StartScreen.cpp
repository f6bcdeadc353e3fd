#include "screens/StartScreen.h"

#include "Halyard/Analytics/catalogue/AnalyticsEventCatalogue.h"
#include "Halyard/HLY.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "platform/desktop/AnalyticsSdks.h"
#include "platform/desktop/AppActivity.h"
#include "screens/OutsideLinks.h"
#include "screens/ScreenHelpers.h"
#include "sound/SoundManager.h"

namespace vp {

namespace {
struct FirstStart {
    bool value = true;
};
}  // namespace

bool& StartScreen::FirstStartSlot() {
    return EngineContext::Current().Get<FirstStart>().value;
}

void StartScreen::Awake() {
    splashImage = element().FindInScreen("splash");
    quitPopup = element().FindInScreen("QuitPopup");
    RegisterHandler("StartButtonPressed", [this] { StartButtonPressed(); });
    RegisterHandler("MoreGamesButtonPressed", [this] { MoreGamesButtonPressed(); });
    RegisterHandler("QuitButtonPressed", [this] { QuitButtonPressed(); });
    RegisterHandler("CancelQuitButtonPressed", [this] { CancelQuitButtonPressed(); });
}

void StartScreen::Start() {
    if (firstStart) {
        firstStart = false;
        Preferences::SetInt("debugmode", 0);
        Preferences::SetInt("ShowSessionInterstitial", 1);
        Preferences::SetInt("fromGameScreen", 0);
        const bool firstLaunch = Preferences::GetInt("NumerOfStarts") == 0;
        if (firstLaunch) {
            const std::string now = Culture::FormatDateTime(Clock::Now());
            Preferences::SetInt("IsSoundOn", 1);
            Preferences::SetInt("IsAmbientOn", 1);
            Preferences::SetString("lastStartupDateTime", now);
            Preferences::SetString("firstStartupDateTime", now);
            Preferences::SetInt("ShowNotifications", 1);
            Preferences::SetInt("Show_Social_Tooltip", 1);
            Preferences::SetInt("TrainerActive", 0);
        }
        if (SoundManager* sound = SoundManager::instance()) sound->LoopSound(SoundManager::AMBIENT);
        ApplySoundSettings();
        if (!firstLaunch) {
            if (splashImage != nullptr) splashImage->SetActive(false);
            Preferences::SetInt("NumerOfStarts", Preferences::GetInt("NumerOfStarts") + 1);
        } else {
            // The splash stays until the next screen replaces this one.
            Preferences::SetInt("NumerOfStarts", 1);
            Engine::Get().LoadScreen("modeSelection");
        }
    } else if (splashImage != nullptr) {
        splashImage->SetActive(false);
    }
    GameStatsSdk::Initialize();
    CrossPromotion::SendImpression();
}

void StartScreen::Update() {
    timeCounter += Time::DeltaTime();
    if (!Input::GetBackKeyDown()) return;
    if (quitPopup != nullptr && quitPopup->ActiveSelf()) {
        // Asked already: the back key again is the answer "stay".
        CancelQuitButtonPressed();
        return;
    }
    if (timeCounter <= 0.5f) return;
    if (quitPopup != nullptr) {
        PlayClick();
        quitPopup->SetActive(true);
    } else {
        AppActivity::MoveTaskToBack(true);
    }
}

void StartScreen::StartButtonPressed() {
    PlayClick();
    Engine::Get().LoadScreen("modeSelection");
}

void StartScreen::MoreGamesButtonPressed() {
    PlayClick();
    HLY::analytics.TrackEvent(AnalyticsEventCatalogue::XPM_BUTTON_HOME_PAGE);
    CrossPromotion::OpenClickThrough();
}

void StartScreen::QuitButtonPressed() {
    PlayClick();
    Engine::Get().Quit();
}

void StartScreen::CancelQuitButtonPressed() {
    PlayClick();
    if (quitPopup != nullptr) quitPopup->SetActive(false);
}

VP_REGISTER_COMPONENT(StartScreen);

}  // namespace vp
