#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "table/TableRound.h"

namespace vp {

// One of the five table cards ("Card1".."Card5"): a back and a face picture, the HOLD mark, a
// turn-over after a delay with a click, and the player's touch as a hold toggle or, in the
// double-up game, as a pick. Fields name the parts: {"faceImage": "Face", "backImage": "Back",
// "holdLabel": "Hold"}.
class UICard : public Component {
  public:
    void Start() override;
    void OnPointerEnter(const PointerEvent& event) override;

    // Shows the back now and turns the face up after flipDelay; a value of Nothing stays face
    // down.
    void Flip(Suit suit, Value value, float flipDelay);
    // Shows the card (or, for Nothing, the back) at once and silently; keeps cardSuit/cardValue.
    void FlipInstant(Suit suit, Value value);
    // The card face down, its face ready to be turned.
    void FaceDown(Suit suit, Value value);
    void FaceUp(float flipDelay);
    void Reset();
    // The HOLD mark alone, without changing the hold: the trainer shows its recommended hold
    // with it, and the player's own holds come back with ShowHoldMark(IsHolded()).
    void ShowHoldMark(bool shown);
    // A touch: a hold toggle while holding (refused while the card is still face down, so no
    // card is held unseen) or a pick in the double-up.
    void SelectCard();
    void Hold();
    // Holds or releases the card, its mark with it, without a sound (a round put back on the
    // table with the holds it had).
    void SetHeld(bool held);
    void CardPicked();

    bool IsHolded() const { return isHolded; }
    bool IsFaceShown() const;

    bool isHoldable = false;
    bool isDoubleUpGame = false;
    Suit cardSuit = Suit::Spade;
    Value cardValue = Value::Nothing;
    bool noSound = false;
    std::string face;

  private:
    void SetUp();
    void ShowFace(const std::string& picture);
    void StartTurnOver(float delay);
    Routine TurnOver(float delay);

    bool isHolded = false;
    bool setUp_ = false;
    ElementRef faceImage_{*this, "faceImage", "Face", RefScope::Below};
    ElementRef backImage_{*this, "backImage", "Back", RefScope::Below};
    ElementRef holdLabel_{*this, "holdLabel", "Hold", RefScope::Below};
    ComponentRef<TableRound> gameCore_{*this, "", "GameCore"};
    RoutineHandle turnOver_;
};

}  // namespace vp
