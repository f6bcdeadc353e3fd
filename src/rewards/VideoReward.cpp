/*
 * Turns finished videos into coins through one component kept under the engine's surviving root.
 * Ensure finds or creates it, Awake subscribes it to the ad events, and OnFinished pays first and
 * only then looks for a screen to tell.
 */
#include "rewards/VideoReward.h"

#include <string>

#include "Halyard/HLY.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "rewards/CashDisplay.h"
#include "rewards/UIShopPopup.h"
#include "screens/ScreenHelpers.h"
#include "sound/SoundManager.h"

namespace vp {

VideoReward& VideoReward::Ensure() {
    Engine& engine = Engine::Get();
    // There must be one keeper, since each subscribed one would pay the same video. An element
    // waiting to be destroyed is passed over, as its subscriptions are about to end.
    if (Element* e = engine.Surviving().Find(OBJECT_NAME); e != nullptr && !e->IsDestroyPending()) {
        if (auto* keeper = e->GetComponent<VideoReward>()) return *keeper;
    }
    return engine.Surviving().CreateChild(std::string(OBJECT_NAME)).AddComponent<VideoReward>();
}

void VideoReward::Awake() {
    if (subscribed_) return;
    subscribed_ = true;
    finishedToken_ = HLY::ads.OnUnskippableVideoAdFinishedEvent.Add([this] { OnFinished(); });
    abortedToken_ = HLY::ads.OnUnskippableVideoAdAbortedEvent.Add([this] { OnAborted(); });
}

void VideoReward::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    HLY::ads.OnUnskippableVideoAdFinishedEvent.Remove(finishedToken_);
    HLY::ads.OnUnskippableVideoAdAbortedEvent.Remove(abortedToken_);
}

void VideoReward::OnFinished() {
    Log::Info("VIDEO FINISHED");
    SetAmbientForAd(1.0f);
    GameRound::coins = AddToBankroll(GameRound::coins, COINS_PER_VIDEO);
    GameRound::SaveCoins();

    Screen* screen = Engine::Get().CurrentScreen();
    // Without a screen there is nobody to tell, but the coins are already stored.
    if (screen == nullptr) return;
    if (auto* shop = screen->Root().GetComponentInChildren<UIShopPopup>();
        shop != nullptr && shop->IsShowing()) {
        // The shop plays the sound and refreshes the cash itself, so the return keeps both from
        // happening twice.
        shop->AnnounceVideoReward();
        return;
    }
    // The shop that asked has closed, or its screen has gone.
    PlayGameSound("win3");
    if (auto* cash = screen->Root().GetComponentInChildren<CashDisplay>()) cash->RefreshCash();
}

void VideoReward::OnAborted() {
    // Needed besides the shop's own handler, which is gone once the shop is hidden.
    SetAmbientForAd(1.0f);
}

}  // namespace vp
