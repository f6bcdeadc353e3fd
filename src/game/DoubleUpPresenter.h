#pragma once

#include <array>

#include "cards/Card.h"
#include "engine/ElementRef.h"
#include "game/GameRound.h"

namespace vp {

class Element;
class UICard;

// The double-up game on the table cards: the dealer's card face up beside four face-down
// ones, "SELECT HIGHER CARD", the pick turning the other three over and the outcome in the
// status line with its sound.
class DoubleUpPresenter {
  public:
    // On the game screen's table cards and status line.
    DoubleUpPresenter(const std::array<ComponentRef<UICard>, 5>& cards,
                      const ElementRef& statusText);

    // The table cards cleared for the double-up's cards: no holds, nothing holdable.
    void ClearCards();
    // The dealer's card up, the other four down and pickable, the invitation in the status line.
    void ShowCards(const std::array<Card, 5>& hand);
    void ShowOutcome(DoubleUpOutcome outcome);
    // The cards not picked turn over one after another; the pick is over when the returned
    // number of seconds has passed.
    float Reveal(const UICard& picked, float gameSpeed);

  private:
    const std::array<ComponentRef<UICard>, 5>& cards_;
    const ElementRef& statusText_;
};

}  // namespace vp
