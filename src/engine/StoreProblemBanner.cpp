/*
 * Shows a warning strip while Preferences reports a save problem and hides it once the problem is
 * gone. Update polls for this, builds the elements at the first problem and afterwards only
 * switches the strip and renews its text. Only the strip is switched on and off, not the
 * component's own element.
 */
#include "engine/StoreProblemBanner.h"

#include "engine/Element.h"
#include "engine/Preferences.h"

namespace vp {

std::string StoreProblemBanner::TextFor(std::string_view problem) {
    return "Progress cannot be saved: " + std::string(problem) + ".";
}

void StoreProblemBanner::Awake() {
    // Over the whole layout, so that the strip's anchors are the screen's.
    Element& e = element();
    e.rect.anchorMin = {0.0f, 0.0f};
    e.rect.anchorMax = {1.0f, 1.0f};
    e.rect.anchoredPosition = {0.0f, 0.0f};
    e.rect.sizeDelta = {0.0f, 0.0f};
    e.SetBlocksPointer(false);
}

// Sets both pointers together, so Update may use text_ whenever strip_ is not null.
void StoreProblemBanner::Build() {
    Element& strip = element().CreateChild("Strip", ElementKind::Picture);
    // Along the bottom edge, below the screens' last buttons.
    strip.rect.anchorMin = {0.0f, 0.0f};
    strip.rect.anchorMax = {1.0f, 0.0f};
    strip.rect.pivot = {0.5f, 0.0f};
    strip.rect.anchoredPosition = {0.0f, 0.0f};
    // The anchors already span the width, so 0 adds nothing to it; 36 is the whole height.
    strip.rect.sizeDelta = {0.0f, 36.0f};
    strip.SetColor(Color{0.55f, 0.08f, 0.08f, 0.9f});
    strip.SetBlocksPointer(false);
    Element& text = strip.CreateChild("Text", ElementKind::Text);
    text.rect.anchorMin = {0.0f, 0.0f};
    text.rect.anchorMax = {1.0f, 1.0f};
    text.rect.sizeDelta = {-24.0f, 0.0f};
    text.SetFontSize(21.0f);
    text.SetAlignment("center");
    text.SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    text.SetBlocksPointer(false);
    strip_ = &strip;
    text_ = &text;
}

void StoreProblemBanner::Update() {
    if (!Preferences::HasSaveProblem()) {
        if (strip_ != nullptr && strip_->ActiveSelf()) strip_->SetActive(false);
        return;
    }
    if (strip_ == nullptr) Build();
    std::string problem = Preferences::SaveProblem();
    // shown_ outlives hiding, so the same problem coming back only needs the strip switched on.
    if (problem != shown_) {
        text_->SetText(TextFor(problem));
        shown_ = std::move(problem);
    }
    if (!strip_->ActiveSelf()) strip_->SetActive(true);
}

VP_REGISTER_COMPONENT(StoreProblemBanner);

}  // namespace vp
