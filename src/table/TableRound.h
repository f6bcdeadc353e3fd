#pragma once

#include "cards/Card.h"

namespace vp {

class UICard;

// What the table's components ask of the round shown on the screen: a hold toggled, a card
// picked in the double-up game, a bet chosen on the paytable, a debug deal. The game screen's
// central component answers; the table knows nothing more of it.
class TableRound {
  public:
    virtual ~TableRound() = default;
    virtual void CardPicked(UICard& pickedCard) = 0;
    // The player toggled a card's hold.
    virtual void CardHoldChanged() = 0;
    virtual void ChangeBetTo(int betNum) = 0;
    virtual void DebugDeal(Card card1, Card card2, Card card3, Card card4, Card card5) = 0;
};

}  // namespace vp
