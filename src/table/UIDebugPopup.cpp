/*
 * Lets five cards be chosen from lists and deals them through the round's DebugDeal. Init fills
 * the value lists from a deck and gives debugCards matching starting cards. The handlers
 * registered in Awake then write each choice into debugCards, and DealPressed hides the popup and
 * deals a copy. A choice arrives as a bare index, so valueList and suitList must keep the order of
 * the options on screen.
 */
#include "table/UIDebugPopup.h"

#include "cards/Deck.h"
#include "engine/Element.h"
#include "engine/Input.h"
#include "table/TableRound.h"
#include "table/UICardFaces.h"

namespace vp {

VP_REGISTER_COMPONENT(UIDebugPopup);

void UIDebugPopup::Awake() {
    for (int card = 1; card <= 5; ++card) {
        const std::string n = std::to_string(card);
        // Captures card by value, so each handler keeps its own number after the loop has moved
        // on.
        RegisterChoiceHandler("ValueChangedCard" + n,
                              [this, card](int index) { ValueChangedCard(card, index); });
        RegisterChoiceHandler("SuitChangedCard" + n,
                              [this, card](int index) { SuitChangedCard(card, index); });
    }
    RegisterHandler("DealPressed", [this] { DealPressed(); });
    RegisterHandler("Show", [this] { Show(); });
    RegisterHandler("Hide", [this] { Hide(); });
}

void UIDebugPopup::Init(const Deck& deck) {
    BindReferences();  // the game fills it in while it is hidden
    for (Element* list : dropdowns_.Elements()) list->ClearOptions();
    suitList = {Suit::Club, Suit::Diamond, Suit::Heart, Suit::Spade};
    valueList.clear();
    element().SetActive(true);
    std::vector<std::string> options;
    for (const Card& card : deck.cards) {
        // One suit is enough to list each value once; a joker is listed only if the deck carries
        // it as a club.
        if (card.suit != Suit::Club) continue;
        valueList.push_back(card.value);
        options.emplace_back(UICardFaces::ValueName(card.value));
    }
    for (std::size_t i = 0; i < dropdowns_.size(); ++i) {
        dropdowns_[i].AddOptions(options);
        // List i starts on option i, so the five lists begin on different entries.
        if (i < options.size()) dropdowns_[i].SetValue(static_cast<int>(i), false);
    }
    // Brings the stored cards in line with the lists' starting entries: card 1 becomes the club
    // with the first listed value, card 2 the club with the second.
    for (std::size_t i = 0; i < debugCards.size() && i < valueList.size(); ++i)
        debugCards[i] = Card(suitList[0], valueList[i]);
}

void UIDebugPopup::ValueChangedCard(int card, int index) {
    // Cards count from 1 and list entries from 0. An index outside the list is ignored, which
    // covers every choice made while valueList is still empty.
    if (card < 1 || card > 5 || index < 0 || index >= static_cast<int>(valueList.size())) return;
    debugCards[static_cast<std::size_t>(card - 1)].value =
        valueList[static_cast<std::size_t>(index)];
}

void UIDebugPopup::SuitChangedCard(int card, int index) {
    if (card < 1 || card > 5 || index < 0 || index >= static_cast<int>(suitList.size())) return;
    debugCards[static_cast<std::size_t>(card - 1)].suit = suitList[static_cast<std::size_t>(index)];
}

void UIDebugPopup::Show() {
    element().SetActive(true);
}

void UIDebugPopup::Hide() {
    element().SetActive(false);
}

void UIDebugPopup::LateUpdate() {
    if (Input::GetBackKey()) Hide();
}

void UIDebugPopup::DealPressed() {
    BindReferences();
    Hide();
    // Works on a copy, so turning a joker into a club leaves the chosen suit in debugCards for the
    // next change of value.
    std::array<Card, 5> cards = debugCards;
    for (Card& card : cards)
        if (card.value == Value::Joker) card.suit = Suit::Club;
    gameCore_->DebugDeal(cards[0], cards[1], cards[2], cards[3], cards[4]);
}

}  // namespace vp
