#include "game/TrainerPresenter.h"

#include <string>

#include "Halyard/PrefKeys.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "game/GameRound.h"
#include "table/UICard.h"
#include "table/UIPaytable.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerJudgement.h"
#include "trainer/UITrainer.h"

namespace vp {

TrainerPresenter::TrainerPresenter(Component& screen, GameRound& round,
                                   const std::array<ComponentRef<UICard>, 5>& cards,
                                   const ComponentRef<UIPaytable>& paytable)
    : screen_(screen),
      round_(round),
      cards_(cards),
      paytable_(paytable),
      panel_(screen, "", "TrainerUI") {}

void TrainerPresenter::StartSearch() {
    screen_.StopRoutine(search_);
    searchedHand_ = round_.hand;
    searchedBet_ = round_.betNumber;
    resultIn_ = false;
    round_.isWaitingForTrainer = true;
    // The search copies the pile (the cards left after the deal) and the hand; the first
    // pattern is evaluated inside this call.
    search_ = screen_.StartRoutine(Trainer::checkOdds(
        round_.deck, round_.hand, [this](const TrainerResult& r) { SearchDone(r); },
        GameRound::EnsurePaytable(), round_.betNumber, round_.Detector()));
    if (!search_.IsRunning()) round_.isWaitingForTrainer = false;
}

void TrainerPresenter::SearchDone(const TrainerResult& result) {
    result_ = result;
    resultIn_ = true;
    round_.isWaitingForTrainer = false;
    if (!round_.hasDealed) ShowFeedback();
}

bool TrainerPresenter::HasResultForDeal() const {
    bool sameDeal = resultIn_ && searchedBet_ == round_.betNumber;
    for (std::size_t i = 0; sameDeal && i < round_.dealHand.size(); ++i)
        sameDeal = SameCard(searchedHand_[i], round_.dealHand[i]);
    return sameDeal;
}

void TrainerPresenter::ShowFeedback() {
    // A result for another deal (the trainer was switched on after this deal, or the search
    // was refused) says nothing about this hold.
    if (!HasResultForDeal()) return;

    const TrainerVerdict verdict =
        JudgeHold(result_, round_.playerCardsHolded, round_.numberOfWildCardsInStarthand);
    round_.trainerCardsHolded = verdict.trainerCardsHolded;
    if (PrefKeys::TrainerActive.Get() == 0) return;

    UITrainer* panel = panel_->GetComponent<UITrainer>();
    if (panel == nullptr) {
        Log::Error(screen_.Describe() + ": the trainer panel \"TrainerUI\" has no UITrainer");
        return;
    }
    const CardCombination* combination = round_.currentCombination;
    const std::string combinationID =
        combination != nullptr ? std::string(combination->ClassName()) : "NONE";
    Element* row = paytable_->FadeRowForTrainerFeedback(combinationID);

    const bool optimal = verdict.optimal;
    if (!optimal)
        panel->ShowNotOptimal(TrainerHoldCards(round_.dealHand, round_.trainerCardsHolded));

    Element& panelElement = panel->element();
    if (row != nullptr) {
        const Element* marker = row->Find("marker");
        const Element* notOptimal = panelElement.Find("NotOptimal");
        const float markerHeight = marker != nullptr ? marker->Size().y : 0.0f;
        const float panelHeight = notOptimal != nullptr ? notOptimal->Size().y : 0.0f;
        const int rowCount = static_cast<int>(GameRound::EnsurePaytable().rows.size());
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

void TrainerPresenter::ShowCards() {
    // The HOLD marks follow the cards shown: the recommended hold's, not the player's.
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const bool held = round_.trainerCardsHolded[i] == 1;
        if (held) {
            cards_[i]->FlipInstant(round_.dealHand[i].suit, round_.dealHand[i].value);
        } else {
            cards_[i]->FlipInstant(Suit::Club, Value::Nothing);
        }
        cards_[i]->ShowHoldMark(held);
    }
}

void TrainerPresenter::HideCards() {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        cards_[i]->FlipInstant(round_.tempPlayerHand[i].suit, round_.tempPlayerHand[i].value);
        cards_[i]->ShowHoldMark(cards_[i]->IsHolded());
    }
}

void TrainerPresenter::HidePanel() {
    if (UITrainer* panel = panel_->GetComponent<UITrainer>()) {
        panel->Hide();
    } else {
        panel_->SetActive(false);
    }
}

}  // namespace vp
