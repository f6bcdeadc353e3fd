/*
 * Holds the installed presenter in the engine context and completes ads by elapsed time when none
 * is installed. An AdShow carries one ad from Begin to Take, and the headless presenter only adds
 * frame time and decides which end was reached.
 */
#include "platform/desktop/AdPresenter.h"

#include "engine/EngineContext.h"

#include <utility>

namespace vp {

namespace {
struct InstalledPresenter {
    AdPresenter* presenter = nullptr;
};
// Returns a reference to the stored pointer so that Install can assign through it. It starts as
// null, which Current answers with the headless presenter.
AdPresenter*& Installed() {
    return EngineContext::Current().Get<InstalledPresenter>().presenter;
}
}  // namespace

AdPresenter& AdPresenter::Current() {
    AdPresenter* p = Installed();
    return p != nullptr ? *p : HeadlessAdPresenter::Instance();
}

void AdPresenter::Install(AdPresenter* presenter) {
    Installed() = presenter;
}

void AdShow::Begin(bool isRewarded, float seconds, std::function<void()> finished,
                   std::function<void()> aborted) {
    rewarded = isRewarded;
    elapsed = 0;
    length = seconds;
    onFinished = std::move(finished);
    onAborted = std::move(aborted);
}

bool AdShow::AbortedByTime(float abortAfter) const {
    // With length 30 and abortAfter 5 this holds from 5 up to just under 30. A long frame that
    // jumps from 4 to 31 therefore finishes the video instead of aborting it.
    return rewarded && abortAfter >= 0 && elapsed >= abortAfter && elapsed < length;
}

std::function<void()> AdShow::Take(bool finished) {
    // The callback is moved out before it is called, so it may begin a new show on this same
    // object. Another Take without a Begin returns an empty function.
    auto call = finished ? std::exchange(onFinished, nullptr) : std::exchange(onAborted, nullptr);
    onFinished = nullptr;
    onAborted = nullptr;
    return call;
}

HeadlessAdPresenter& HeadlessAdPresenter::Instance() {
    return EngineContext::Current().Get<HeadlessAdPresenter>();
}

void HeadlessAdPresenter::ShowInterstitial(std::function<void()> onClose) {
    showing_ = true;
    show_.Begin(false, settings.interstitialSeconds, std::move(onClose), nullptr);
}

void HeadlessAdPresenter::ShowRewarded(float seconds, std::function<void()> onFinished,
                                       std::function<void()> onAborted) {
    showing_ = true;
    show_.Begin(true, seconds, std::move(onFinished), std::move(onAborted));
}

void HeadlessAdPresenter::Update(float dt) {
    if (!showing_) return;
    show_.elapsed += dt;
    if (show_.AbortedByTime(settings.abortRewardedAfterSeconds)) {
        End(false);
    } else if (show_.elapsed >= show_.length) {
        End(true);
    }
}

void HeadlessAdPresenter::CloseNow() {
    // Closing a rewarded video before its end aborts it; closing an interstitial closes it.
    if (showing_) End(!show_.rewarded);
}

void HeadlessAdPresenter::End(bool finished) {
    // Cleared before the callback, so a show started inside it stays marked as showing.
    showing_ = false;
    if (auto call = show_.Take(finished)) call();
}

}  // namespace vp
