/*
 * Prepares the run the first time the screen starts and afterwards only hides the splash, then
 * starts the game statistics and sends the impression on every arrival. The once-per-run flag
 * lives in the engine context, while the launch count in the preferences tells a first launch from
 * later ones. Update handles the back key, which shares its cancel path with the quit popup's
 * button.
 */
#include "screens/StartScreen.h"

#include "Halyard/HLY.h"
#include "Halyard/PrefKeys.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "events/AnalyticsEventCatalogue.h"
#include "screens/OutsideLinks.h"
#include "screens/ScreenHelpers.h"
#include "services/Analytics.h"
#include "services/AppActivity.h"
#include "services/Services.h"
#include "sound/SoundManager.h"

namespace vp {

namespace {
// Kept in the engine context and not in a plain static, so a new context begins with true again.
struct FirstStart {
    bool value = true;
};
}  // namespace

bool& StartScreen::FirstStartSlot() {
    return EngineContext::Current().Get<FirstStart>().value;
}

void StartScreen::Awake() {
    BindReferences();
    RegisterHandler("StartButtonPressed", [this] { StartButtonPressed(); });
    RegisterHandler("MoreGamesButtonPressed", [this] { MoreGamesButtonPressed(); });
    RegisterHandler("QuitButtonPressed", [this] { QuitButtonPressed(); });
    RegisterHandler("CancelQuitButtonPressed", [this] { CancelQuitButtonPressed(); });
}

void StartScreen::Start() {
    if (firstStart) {
        // Cleared at once, so coming back to this screen in the same run skips the setup and the
        // launch count.
        firstStart = false;
        PrefKeys::debugmode.Set(0);
        PrefKeys::ShowSessionInterstitial.Set(1);
        PrefKeys::fromGameScreen.Set(0);
        // Read before the count is raised below. A stored 0 means a first launch and becomes 1;
        // the next run finds 1 and stores 2.
        const bool firstLaunch = PrefKeys::NumerOfStarts.Get() == 0;
        if (firstLaunch) {
            const std::string now = Culture::FormatDateTime(Clock::Now());
            // These defaults must be stored before ApplySoundSettings reads the two sound
            // switches.
            PrefKeys::IsSoundOn.Set(1);
            PrefKeys::IsAmbientOn.Set(1);
            PrefKeys::lastStartupDateTime.Set(now);
            PrefKeys::firstStartupDateTime.Set(now);
            PrefKeys::ShowNotifications.Set(1);
            PrefKeys::Show_Social_Tooltip.Set(1);
            PrefKeys::TrainerActive.Set(0);
        }
        // The loop starts even when the player has it switched off; the next call then sets its
        // volume to 0, and switching it on later needs only a volume change.
        if (SoundManager* sound = SoundManager::instance()) sound->LoopSound(SoundManager::AMBIENT);
        ApplySoundSettings();
        if (!firstLaunch) {
            if (splashImage != nullptr) splashImage->SetActive(false);
            PrefKeys::NumerOfStarts.Set(PrefKeys::NumerOfStarts.Get() + 1);
        } else {
            // The splash stays until the next screen replaces this one.
            PrefKeys::NumerOfStarts.Set(1);
            // Start goes on after this call, so the statistics and the impression below are also
            // handled on a first launch.
            Engine::Get().LoadScreen("modeSelection");
        }
    } else if (splashImage != nullptr) {
        splashImage->SetActive(false);
    }
    services::Get<services::GameStats>().Initialize();
    CrossPromotion::SendImpression();
}

void StartScreen::Update() {
    timeCounter += Time::DeltaTime();
    if (!Input::GetBackKeyDown()) return;
    // Tested before the half-second limit, so an open popup can be closed at any moment.
    if (quitPopup != nullptr && quitPopup->ActiveSelf()) {
        // Asked already: the back key again is the answer "stay".
        CancelQuitButtonPressed();
        return;
    }
    // Drops a back press in the screen's first half second, such as a repeat of the one that led
    // here from the mode selection.
    if (timeCounter <= 0.5f) return;
    if (quitPopup != nullptr) {
        PlayClick();
        quitPopup->SetActive(true);
    } else {
        services::Get<services::AppActivity>().MoveTaskToBack(true);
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
