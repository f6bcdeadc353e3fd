// Where the strategy trainer meets the round. The deal starts the search (when the player
// switched the trainer on), the search reports 32 frames later, and the feedback follows the
// draw, whichever of the two comes second. Every deal and double-up start hides the panel.
#include <string>

#include "Halyard/PrefKeys.h"
#include "coach/UICoach.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "game/GameCore.h"
#include "table/UICard.h"
#include "table/UIPaytable.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerJudgement.h"
#include "trainer/UITrainer.h"

namespace vp {

namespace {

UITrainer* PanelOf(Element* uiTrainer) {
    return uiTrainer != nullptr ? uiTrainer->GetComponent<UITrainer>() : nullptr;
}

}  // namespace

void GameCore::StartTrainerRun() {
    StopRoutine(startTrainer);
    trainerSearchedHand_ = hand;
    trainerSearchedBet_ = betNumber;
    trainerResultIn_ = false;
    isWaitingForTrainer = true;
    // The search copies the pile (the cards left after the deal) and the hand; the first
    // pattern is evaluated inside this call.
    startTrainer = StartRoutine(Trainer::checkOdds(
        deck, hand, [this](const TrainerResult& r) { TrainerDone(r); }, EnsurePaytable(),
        betNumber));
    if (!startTrainer.IsRunning()) isWaitingForTrainer = false;
}

void GameCore::TrainerDone(const TrainerResult& result) {
    combinationDictionary = result;
    trainerResultIn_ = true;
    isWaitingForTrainer = false;
    if (!hasDealed) ShowTrainerFeedback();
}

std::int32_t GameCore::GetPlayerCreditsFromTrainer() const {
    return vp::GetPlayerCreditsFromTrainer(combinationDictionary, playerCardsHolded);
}

bool GameCore::HasTrainerResultForDeal() const {
    bool sameDeal = trainerResultIn_ && trainerSearchedBet_ == betNumber;
    for (std::size_t i = 0; sameDeal && i < dealHand.size(); ++i)
        sameDeal = SameCard(trainerSearchedHand_[i], dealHand[i]);
    return sameDeal;
}

void GameCore::ShowTrainerFeedback() {
    // A result for another deal (the trainer was switched on after this deal, or the search
    // was refused) says nothing about this hold.
    if (!HasTrainerResultForDeal()) return;

    const TrainerVerdict verdict =
        JudgeHold(combinationDictionary, playerCardsHolded, numberOfWildCardsInStarthand);
    trainerCardsHolded = verdict.trainerCardsHolded;
    if (PrefKeys::TrainerActive.Get() == 0) return;

    UITrainer* panel = PanelOf(uiTrainer);
    if (panel == nullptr) {
        Log::Error(Describe() + ": the trainer panel \"TrainerUI\" has no UITrainer");
        return;
    }
    const std::string combinationID =
        currentCombination != nullptr ? std::string(currentCombination->ClassName()) : "NONE";
    Element* row = uiPaytable->FadeRowForTrainerFeedback(combinationID);

    const bool optimal = verdict.optimal;
    if (!optimal) panel->ShowNotOptimal(TrainerHoldCards(dealHand, trainerCardsHolded));

    Element& panelElement = panel->element();
    if (row != nullptr) {
        const Element* marker = row->Find("marker");
        const Element* notOptimal = panelElement.Find("NotOptimal");
        const float markerHeight = marker != nullptr ? marker->Size().y : 0.0f;
        const float panelHeight = notOptimal != nullptr ? notOptimal->Size().y : 0.0f;
        const int rowCount = static_cast<int>(EnsurePaytable().rows.size());
        const TrainerPanelPlacement place = PlaceTrainerPanelBesideRow(
            markerHeight, panelHeight, rowCount, row->rect.anchoredPosition.y);
        if (optimal) panel->ShowOptimal(place.top);
        // Placed in the row's own units, y measured from the row's centre (the half heights of
        // the marker and the panel add up from there), then back under the canvas that draws
        // it, on the same spot.
        Element* canvas = panelElement.FindInScreen("CanvasTrainer");
        if (canvas == nullptr) canvas = panelElement.Parent();
        panelElement.SetParent(*row, true);
        RectGeometry& r = panelElement.rect;
        const float anchorY = (r.anchorMin.y + r.anchorMax.y) * 0.5f;
        r.anchoredPosition = {r.anchoredPosition.x, place.y + (0.5f - anchorY) * row->Size().y};
        if (canvas != nullptr) panelElement.SetParent(*canvas, true);
        return;
    }
    const bool streakLine = optimal && panel->ShowOptimal(true);
    panelElement.SetLocalPosition(
        {panelElement.LocalPosition().x, TrainerPanelYWithoutRow(optimal, streakLine)});
}

void GameCore::ShowTrainerCards() {
    // The HOLD marks follow the cards shown: the recommended hold's, not the player's.
    for (std::size_t i = 0; i < uiCards.size(); ++i) {
        const bool held = trainerCardsHolded[i] == 1;
        if (held) {
            uiCards[i]->FlipInstant(dealHand[i].suit, dealHand[i].value);
        } else {
            uiCards[i]->FlipInstant(Suit::Club, Value::Nothing);
        }
        uiCards[i]->ShowHoldMark(held);
    }
}

void GameCore::HideTrainerCards() {
    for (std::size_t i = 0; i < uiCards.size(); ++i) {
        uiCards[i]->FlipInstant(tempPlayerHand[i].suit, tempPlayerHand[i].value);
        uiCards[i]->ShowHoldMark(uiCards[i]->IsHolded());
    }
}

void GameCore::HideTrainerPanel() {
    // The coach's panel goes with the trainer's, at every deal and double-up start.
    if (coach_ != nullptr) coach_->Hide();
    if (UITrainer* panel = PanelOf(uiTrainer)) {
        panel->Hide();
    } else if (uiTrainer != nullptr) {
        uiTrainer->SetActive(false);
    }
}

}  // namespace vp
