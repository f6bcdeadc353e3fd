#include "platform/desktop/AdPresenter.h"

#include <utility>

namespace vp {

namespace {
AdPresenter*& Installed() {
    static AdPresenter* presenter = nullptr;
    return presenter;
}
}  // namespace

AdPresenter& AdPresenter::Current() {
    AdPresenter* p = Installed();
    return p != nullptr ? *p : HeadlessAdPresenter::Instance();
}

void AdPresenter::Install(AdPresenter* presenter) {
    Installed() = presenter;
}

HeadlessAdPresenter& HeadlessAdPresenter::Instance() {
    static HeadlessAdPresenter presenter;
    return presenter;
}

void HeadlessAdPresenter::ShowInterstitial(std::function<void()> onClose) {
    showing_ = true;
    rewarded_ = false;
    elapsed_ = 0;
    length_ = settings.interstitialSeconds;
    onFinished_ = std::move(onClose);
    onAborted_ = nullptr;
}

void HeadlessAdPresenter::ShowRewarded(float seconds, std::function<void()> onFinished,
                                       std::function<void()> onAborted) {
    showing_ = true;
    rewarded_ = true;
    elapsed_ = 0;
    length_ = seconds;
    onFinished_ = std::move(onFinished);
    onAborted_ = std::move(onAborted);
}

void HeadlessAdPresenter::Update(float dt) {
    if (!showing_) return;
    elapsed_ += dt;
    if (rewarded_ && settings.abortRewardedAfterSeconds >= 0 &&
        elapsed_ >= settings.abortRewardedAfterSeconds && elapsed_ < length_) {
        showing_ = false;
        auto aborted = std::exchange(onAborted_, nullptr);
        onFinished_ = nullptr;
        if (aborted) aborted();
        return;
    }
    if (elapsed_ >= length_) {
        showing_ = false;
        auto finished = std::exchange(onFinished_, nullptr);
        onAborted_ = nullptr;
        if (finished) finished();
    }
}

void HeadlessAdPresenter::CloseNow() {
    if (!showing_) return;
    showing_ = false;
    // Closing a rewarded video before its end aborts it; closing an interstitial closes it.
    auto callback =
        rewarded_ ? std::exchange(onAborted_, nullptr) : std::exchange(onFinished_, nullptr);
    onFinished_ = nullptr;
    onAborted_ = nullptr;
    if (callback) callback();
}

void HeadlessAdPresenter::Reset() {
    showing_ = false;
    onFinished_ = nullptr;
    onAborted_ = nullptr;
    settings = Settings{};
}

}  // namespace vp
