#pragma once

#include <array>

#include "cards/Card.h"
#include "engine/ElementRef.h"
#include "engine/Routine.h"
#include "trainer/TrainerSearch.h"

namespace vp {

class Component;
class Element;
class GameRound;
class UICard;
class UIPaytable;

// The strategy trainer at the table. The deal starts the search (when the player switched the
// trainer on), the search reports 32 frames later, and the feedback follows the draw,
// whichever of the two comes second: whether the hold was optimal, on the panel "TrainerUI"
// beside the final hand's paytable row. While the panel's tooltip is pressed the table cards
// show the recommended hold.
class TrainerPresenter {
  public:
    // The search runs as a routine of `screen`, on the round's cards and its detector; the
    // panel is a reference declared on `screen`, which binds it.
    TrainerPresenter(Component& screen, GameRound& round,
                     const std::array<ComponentRef<UICard>, 5>& cards,
                     const ComponentRef<UIPaytable>& paytable);

    // Starts the search on the deal just made (an older one still running is stopped).
    void StartSearch();
    // Whether the hold was optimal, when the result in is the deal's.
    void ShowFeedback();
    // The recommended hold on the table cards, and back to the final hand.
    void ShowCards();
    void HideCards();
    void HidePanel();

    // Whether Result() is the finished search of the deal on the table, at the bet it was
    // dealt at: the result the feedback judges (false for an older deal's).
    bool HasResultForDeal() const;
    // The last search's result (ascending sums, the recommended hold last).
    const TrainerResult& Result() const { return result_; }

  private:
    void SearchDone(const TrainerResult& result);

    Component& screen_;
    GameRound& round_;
    const std::array<ComponentRef<UICard>, 5>& cards_;
    const ComponentRef<UIPaytable>& paytable_;
    ElementRef panel_;

    TrainerResult result_;
    RoutineHandle search_;
    // The deal the last search was started on, and whether its result is in: the feedback is
    // given only on a result for the hand on the table.
    std::array<Card, 5> searchedHand_{};
    int searchedBet_ = 0;
    bool resultIn_ = false;
};

}  // namespace vp
