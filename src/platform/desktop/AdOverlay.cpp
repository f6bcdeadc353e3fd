/*
 * Draws an ad as elements under the engine's surviving object, while an AdShow keeps its timing
 * and callbacks. A show call builds the elements and then begins the AdShow; Update advances the
 * time, and End removes the elements and calls back. A non-null overlay_ is what marks an ad as
 * up. With no engine running, both show calls go to the headless presenter instead.
 */
#include "platform/desktop/AdOverlay.h"

#include <cmath>
#include <utility>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"

namespace vp {

namespace {

// Anchors the text to the centre of its parent, y away from it. The box is twice as high as the
// font size: the title's 48 gives 96.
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
    return EngineContext::Current().Get<AdOverlayPresenter>();
}

void AdOverlayPresenter::Build(bool rewarded) {
    Engine* engine = Engine::Current();
    // overlay_ can hold only one overlay, so one still up is removed before the new one is made.
    if (overlay_ != nullptr) Element::Destroy(*overlay_);
    Element& o = engine->Surviving().CreateChild("AdOverlay", ElementKind::Picture);
    o.rect.anchorMin = {0.0f, 0.0f};
    o.rect.anchorMax = {1.0f, 1.0f};
    o.rect.sizeDelta = {0.0f, 0.0f};
    o.SetColor(Color{0.05f, 0.05f, 0.1f, 0.94f});
    // The game underneath takes no touches and no back key while an ad is up: a full-screen
    // ad on a phone has the key, and ignores it.
    o.SetBlocksPointer(true);
    o.SetTakesBackKey(true);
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
    // show_ is read at the click, not here, because the callers run Begin only after Build.
    // Closing finishes an interstitial but aborts a rewarded video.
    close.AddClickListener([this] { End(!show_.rewarded); });
    overlay_ = &o;
}

void AdOverlayPresenter::ShowInterstitial(std::function<void()> onClose) {
    if (Engine::Current() == nullptr) {
        HeadlessAdPresenter::Instance().ShowInterstitial(std::move(onClose));
        return;
    }
    Build(false);
    // No abort callback is needed: the close button and the timer both end an interstitial as
    // finished.
    show_.Begin(false, settings.interstitialSeconds, std::move(onClose), nullptr);
}

void AdOverlayPresenter::ShowRewarded(float seconds, std::function<void()> onFinished,
                                      std::function<void()> onAborted) {
    if (Engine::Current() == nullptr) {
        HeadlessAdPresenter::Instance().ShowRewarded(seconds, std::move(onFinished),
                                                     std::move(onAborted));
        return;
    }
    Build(true);
    show_.Begin(true, seconds, std::move(onFinished), std::move(onAborted));
    // Fills the countdown at once instead of leaving it empty until the next Update.
    ShowCountdown();
}

void AdOverlayPresenter::ShowCountdown() {
    if (overlay_ == nullptr || !show_.rewarded) return;
    // Rounded up, so the text reaches 0 only at the very end: with length 15 and elapsed 14.2, the
    // 0.8 s left reads as 1.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, show_.length - show_.elapsed)));
    if (Element* c = overlay_->Find("Countdown"))
        c->SetText("Reward in " + std::to_string(left) + " s");
}

void AdOverlayPresenter::Update(float dt) {
    // Shows begun without an engine run in the headless presenter, so it needs the frame time as
    // well. It returns at once when it has no ad.
    HeadlessAdPresenter::Instance().Update(dt);
    if (overlay_ == nullptr) return;
    show_.elapsed += dt;
    if (show_.rewarded) {
        if (show_.AbortedByTime(settings.abortRewardedAfterSeconds)) {
            // The callback run by End may begin another show, so return without touching show_
            // again.
            End(false);
            return;
        }
        if (show_.elapsed >= show_.length) {
            End(true);
            return;
        }
        ShowCountdown();
    } else if (show_.length >= 0 && show_.elapsed >= show_.length) {
        // An interstitial of negative length stays until its close button is pressed.
        End(true);
    }
}

void AdOverlayPresenter::End(bool finished) {
    if (overlay_ == nullptr) return;
    // The overlay is gone and overlay_ is null before the callback runs, so the callback can show
    // the next ad. A second End for the same ad returns at the check above.
    Element::Destroy(*overlay_);
    overlay_ = nullptr;
    if (auto call = show_.Take(finished)) call();
}

// Drops the pointer without destroying the element, and the fresh AdShow discards both callbacks
// uncalled.
void AdOverlayPresenter::Forget() {
    overlay_ = nullptr;
    show_ = AdShow{};
}

}  // namespace vp
