#include "trainer/UITrainer.h"

#include <stdexcept>
#include <string>

#include "Halyard/PrefKeys.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "screens/ScreenHelpers.h"
#include "trainer/TrainerCardsHost.h"
#include "trainer/UICardTrainer.h"

namespace vp {

VP_REGISTER_COMPONENT(UITrainer);

void UITrainer::Awake() {
    notOptimalHolder = &Need("NotOptimal");
    optimalHolder1 = &Need("Optimal1");
    optimalHolder2 = &Need("Optimal2");
    optimalHolder1_row = &Need("Optimal1_row");
    optimalHolder1_no_row = &Need("Optimal1_noRow");
    optimalHolder2_row = &Need("Optimal2_row");
    optimalHolder2_no_row = &Need("Optimal2_noRow");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string path = "NotOptimal/Cards/TrainerCard" + std::to_string(i + 1);
        cards[i] = Need(path).GetComponent<UICardTrainer>();
        if (cards[i] == nullptr)
            throw std::runtime_error(Describe() + ": '" + path + "' has no UICardTrainer");
    }
    gameCore = &NeedComponentOn<TrainerCardsHost>(*this, "GameCore");
    toolTip = &Need("TrainerTooltip");
    optimalInARowText1 = &Need("Optimal1_row_text");
    optimalInARowText2 = &Need("Optimal2_row_text");
    bestHoldText = &Need("BestHoldText");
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
    Element* row = top ? optimalHolder1_row : optimalHolder2_row;
    Element* noRow = top ? optimalHolder1_no_row : optimalHolder2_no_row;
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
