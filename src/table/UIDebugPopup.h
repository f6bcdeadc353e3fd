#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "table/TableRound.h"

namespace vp {

class Deck;

// A developer popup ("DebugPopup") for choosing five cards by value and suit and dealing
// them. Fields: {"valueLists": [five choice lists], "gameCore": "GameCore"}. The suit choice
// lists and the deal button call SuitChangedCard1..5 and DealPressed.
class UIDebugPopup : public Component {
  public:
    void Awake() override;
    void LateUpdate() override;

    void Init(const Deck& deck);
    void ValueChangedCard(int card, int index);
    void SuitChangedCard(int card, int index);
    void Show();
    void Hide();
    void DealPressed();

    std::array<Card, 5> debugCards{Card(Suit::Club, Value::Ace), Card(Suit::Diamond, Value::King),
                                   Card(Suit::Heart, Value::Queen), Card(Suit::Spade, Value::Jack),
                                   Card(Suit::Club, Value::Ten)};
    std::vector<Suit> suitList{Suit::Club, Suit::Diamond, Suit::Heart, Suit::Spade};
    std::vector<Value> valueList;

  private:
    ElementRefs dropdowns_{*this,
                           "valueLists",
                           {"DebugCard1Value", "DebugCard2Value", "DebugCard3Value",
                            "DebugCard4Value", "DebugCard5Value"},
                           RefScope::Screen,
                           5};
    ComponentRef<TableRound> gameCore_{
        *this, "gameCore", "GameCore", RefScope::Screen, RefNeed::Required, "has no GameCore"};
};

}  // namespace vp
