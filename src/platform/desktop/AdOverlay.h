#pragma once

#include <functional>

#include "platform/desktop/AdPresenter.h"

namespace vp {

class Element;

// The ads of the stand-in SDKs as real overlays of the running game, on a surviving object
// "AdOverlay" above every screen:
//   AdOverlay/Title, AdOverlay/Message, AdOverlay/Countdown (texts),
//   AdOverlay/CloseButton (button).
// The overlay takes the pointer and the back key (which it ignores) from everything under it.
// An interstitial stays until its close button is pressed (or closes by itself after
// settings.interstitialSeconds when that is not negative). A rewarded video counts down its
// length in Countdown; reaching the end earns the reward and closes it, the close button
// before that aborts it (as does settings.abortRewardedAfterSeconds when not negative).
class AdOverlayPresenter final : public AdPresenter {
  public:
    static AdOverlayPresenter& Instance();

    void ShowInterstitial(std::function<void()> onClose) override;
    void ShowRewarded(float seconds, std::function<void()> onFinished,
                      std::function<void()> onAborted) override;
    void Update(float dt) override;

    bool IsShowing() const { return overlay_ != nullptr; }
    // Removes an overlay without calling back (the engine is going).
    void Forget();

    HeadlessAdPresenter::Settings settings;

  private:
    void Build(bool rewarded);
    void End(bool finished);
    void ShowCountdown();

    Element* overlay_ = nullptr;
    AdShow show_;
};

}  // namespace vp
