#pragma once

#include <functional>

#include "services/StandInSettings.h"

namespace vp {

// Puts an ad on screen for the ad SDK stand-ins. The window backend shows a real overlay (an
// interstitial with a close button, a rewarded video with a countdown and a close that aborts
// it); the headless presenter completes the ads by time, as its settings say.
//
// Exactly one of the callbacks of a show is called, once, on the main thread.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    virtual void ShowInterstitial(std::function<void()> onClose) = 0;
    virtual void ShowRewarded(float seconds, std::function<void()> onFinished,
                              std::function<void()> onAborted) = 0;
    // Called once per frame with the frame time while the stand-ins run.
    virtual void Update(float /*dt*/) {}

    // The presenter in use: the one installed by the window, else the headless one.
    static AdPresenter& Current();
    // nullptr puts the headless presenter back. The presenter must outlive its installation.
    static void Install(AdPresenter* presenter);
};

// One ad on screen, as both presenters keep it: whether it is a rewarded video, how long it has
// been up and lasts, and the callbacks of its two ends.
struct AdShow {
    bool rewarded = false;
    float elapsed = 0;
    float length = 0;
    std::function<void()> onFinished;
    std::function<void()> onAborted;

    void Begin(bool isRewarded, float seconds, std::function<void()> finished,
               std::function<void()> aborted);
    // A rewarded video that abortAfter (when not negative) stops before its end.
    bool AbortedByTime(float abortAfter) const;
    // Clears both callbacks and hands back the one of the end reached.
    std::function<void()> Take(bool finished);
};

// Completes every ad by frame time: an interstitial closes after interstitialSeconds, a rewarded
// video finishes after its length, or is aborted after abortRewardedAfterSeconds when that is
// not negative.
class HeadlessAdPresenter final : public AdPresenter {
  public:
    using Settings = AdOverlaySettings;

    static HeadlessAdPresenter& Instance();

    void ShowInterstitial(std::function<void()> onClose) override;
    void ShowRewarded(float seconds, std::function<void()> onFinished,
                      std::function<void()> onAborted) override;
    void Update(float dt) override;

    // Ends the ad on screen at once, as a player's tap on its close button would.
    void CloseNow();
    bool IsShowing() const { return showing_; }

    Settings settings;

  private:
    void End(bool finished);

    bool showing_ = false;
    AdShow show_;
};

}  // namespace vp
