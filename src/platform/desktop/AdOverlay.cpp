#include "platform/desktop/AdOverlay.h"

#include <cmath>
#include <utility>

#include "engine/Element.h"
#include "engine/Engine.h"

namespace vp {

namespace {

Element& Text(Element& parent, const char* name, std::string text, float y, float size) {
    Element& e = parent.CreateChild(name, ElementKind::Text);
    e.rect.anchorMin = e.rect.anchorMax = {0.5f, 0.5f};
    e.rect.anchoredPosition = {0.0f, y};
    e.rect.sizeDelta = {640.0f, size * 2.0f};
    e.SetFontSize(size);
    e.SetColor(Color{1, 1, 1, 1});
    e.SetText(std::move(text));
    return e;
}

}  // namespace

AdOverlayPresenter& AdOverlayPresenter::Instance() {
    static AdOverlayPresenter presenter;
    return presenter;
}

void AdOverlayPresenter::Build(bool rewarded) {
    Engine* engine = Engine::Current();
    if (overlay_ != nullptr) Element::Destroy(*overlay_);
    Element& o = engine->Surviving().CreateChild("AdOverlay", ElementKind::Picture);
    o.rect.anchorMin = {0.0f, 0.0f};
    o.rect.anchorMax = {1.0f, 1.0f};
    o.rect.sizeDelta = {0.0f, 0.0f};
    o.SetColor(Color{0.05f, 0.05f, 0.1f, 0.94f});
    o.SetBlocksPointer(true);  // the game underneath takes no touches while an ad is up
    Text(o, "Title", rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", 300.0f, 48.0f);
    Text(o, "Message", rewarded ? "Watch to the end to earn your coins" : "A word from our sponsor",
         120.0f, 30.0f);
    Text(o, "Countdown", "", -60.0f, 36.0f);
    Element& close = o.CreateChild("CloseButton", ElementKind::Button);
    close.rect.anchorMin = close.rect.anchorMax = {1.0f, 1.0f};
    close.rect.pivot = {1.0f, 1.0f};
    close.rect.anchoredPosition = {-24.0f, -24.0f};
    close.rect.sizeDelta = {160.0f, 72.0f};
    close.SetColor(Color{0.8f, 0.8f, 0.85f, 1.0f});
    close.SetText("CLOSE");
    close.SetFontSize(28.0f);
    close.AddClickListener([this] { End(!rewarded_); });
    overlay_ = &o;
    rewarded_ = rewarded;
    elapsed_ = 0;
}

void AdOverlayPresenter::ShowInterstitial(std::function<void()> onClose) {
    if (Engine::Current() == nullptr) {
        HeadlessAdPresenter::Instance().ShowInterstitial(std::move(onClose));
        return;
    }
    Build(false);
    length_ = settings.interstitialSeconds;
    onFinished_ = std::move(onClose);
    onAborted_ = nullptr;
}

void AdOverlayPresenter::ShowRewarded(float seconds, std::function<void()> onFinished,
                                      std::function<void()> onAborted) {
    if (Engine::Current() == nullptr) {
        HeadlessAdPresenter::Instance().ShowRewarded(seconds, std::move(onFinished),
                                                     std::move(onAborted));
        return;
    }
    Build(true);
    length_ = seconds;
    onFinished_ = std::move(onFinished);
    onAborted_ = std::move(onAborted);
    ShowCountdown();
}

void AdOverlayPresenter::ShowCountdown() {
    if (overlay_ == nullptr || !rewarded_) return;
    const int left = static_cast<int>(std::ceil(std::max(0.0f, length_ - elapsed_)));
    if (Element* c = overlay_->Find("Countdown"))
        c->SetText("Reward in " + std::to_string(left) + " s");
}

void AdOverlayPresenter::Update(float dt) {
    HeadlessAdPresenter::Instance().Update(dt);
    if (overlay_ == nullptr) return;
    elapsed_ += dt;
    if (rewarded_) {
        if (settings.abortRewardedAfterSeconds >= 0 &&
            elapsed_ >= settings.abortRewardedAfterSeconds && elapsed_ < length_) {
            End(false);
            return;
        }
        if (elapsed_ >= length_) {
            End(true);
            return;
        }
        ShowCountdown();
    } else if (length_ >= 0 && elapsed_ >= length_) {
        End(true);
    }
}

void AdOverlayPresenter::End(bool finished) {
    if (overlay_ == nullptr) return;
    Element::Destroy(*overlay_);
    overlay_ = nullptr;
    auto call = finished ? std::exchange(onFinished_, nullptr) : std::exchange(onAborted_, nullptr);
    onFinished_ = nullptr;
    onAborted_ = nullptr;
    if (call) call();
}

void AdOverlayPresenter::Forget() {
    overlay_ = nullptr;
    onFinished_ = nullptr;
    onAborted_ = nullptr;
}

}  // namespace vp
