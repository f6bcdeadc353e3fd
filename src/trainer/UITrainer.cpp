#include "trainer/UITrainer.h"

#include <string>

#include "Halyard/PrefKeys.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "trainer/TrainerCardsHost.h"
#include "trainer/UICardTrainer.h"

namespace vp {

VP_REGISTER_COMPONENT(UITrainer);

void UITrainer::Awake() {
    BindReferences();  // the game shows its verdicts while the panel is hidden
}

void UITrainer::ShowNotOptimal(const std::array<Card, 5>& optimalHand) {
    Log::Info("ShowNotOptimal");
    streak.OnNotOptimal();
    const int shown =
        TrainerTooltipCounterAfterNotOptimal(PrefKeys::trainerTooltipShowCounter.Get());
    PrefKeys::trainerTooltipShowCounter.Set(shown);
    if (IsTrainerTooltipHidden(shown)) toolTip->SetActive(false);
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i]->Flip(optimalHand[i].suit, optimalHand[i].value);
    bestHoldText->SetText(BestHoldText(optimalHand));
    element().SetActive(true);
    notOptimalHolder->SetActive(true);
    optimalHolder1->SetActive(false);
    optimalHolder2->SetActive(false);
}

bool UITrainer::ShowOptimal(bool top) {
    Log::Info("ShowOptimal");
    const bool streakLine = streak.OnOptimal();
    element().SetActive(true);
    notOptimalHolder->SetActive(false);
    optimalHolder1->SetActive(top);
    optimalHolder2->SetActive(!top);
    Element* row = top ? optimalHolder1_row.get() : optimalHolder2_row.get();
    Element* noRow = top ? optimalHolder1_no_row.get() : optimalHolder2_no_row.get();
    row->SetActive(streakLine);
    noRow->SetActive(!streakLine);
    if (streakLine) (top ? optimalInARowText1 : optimalInARowText2)->SetText(streak.StreakText());
    return streakLine;
}

void UITrainer::Hide() {
    element().SetActive(false);
    showingBest_ = false;
    pinned_ = false;
    pointerOver_ = false;
}

void UITrainer::ShowBestHold() {
    showingBest_ = true;
    gameCore->ShowTrainerCards();
}

void UITrainer::HideBestHold() {
    showingBest_ = false;
    gameCore->HideTrainerCards();
}

void UITrainer::OnPointerEnter(const PointerEvent&) {
    // Once the player has found the touch, the hint never comes back.
    PrefKeys::trainerTooltipShowCounter.Set(kTrainerTooltipTouched);
    toolTip->SetActive(false);
    pointerOver_ = true;
    if (!showingBest_) ShowBestHold();
}

void UITrainer::OnPointerDown(const PointerEvent&) {
    pressStart_ = Time::UnscaledElapsed();
    pressPinned_ = pinned_;
}

void UITrainer::OnPointerUp(const PointerEvent&) {
    // A tap on the panel turns the kept view on, or off again; a held press only shows it
    // while held. A finger that slid off before lifting did neither.
    const bool tap = pointerOver_ && Time::UnscaledElapsed() - pressStart_ < kTapSeconds;
    pinned_ = tap && !pressPinned_;
}

void UITrainer::OnPointerExit(const PointerEvent&) {
    pointerOver_ = false;
    if (!pinned_ && showingBest_) HideBestHold();
}

}  // namespace vp
