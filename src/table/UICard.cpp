/*
 * Shows a playing card as a face image and a back image, turns it over after a delay, and handles
 * holding and picking it. Pointer input goes through SelectCard, which changes the card and then
 * tells the round. At most one turn-over is pending at a time, held in turnOver_, and methods that
 * set a new card stop it first.
 */
#include "table/UICard.h"

#include "engine/Element.h"
#include "sound/SoundManager.h"
#include "table/TableRound.h"
#include "table/UICardFaces.h"

namespace vp {

VP_REGISTER_COMPONENT(UICard);

// The first use sets the card up (the game may deal before the card has started).
void UICard::SetUp() {
    if (setUp_) return;
    BindReferences();
    setUp_ = true;
    faceImage_->SetActive(false);
    holdLabel_->SetActive(false);
    face = faceImage_->Picture();
    isHolded = false;
}

void UICard::Start() {
    SetUp();
}

void UICard::OnPointerEnter(const PointerEvent&) {
    SelectCard();
}

bool UICard::IsFaceShown() const {
    // May be asked before SetUp has bound the images, hence the null test.
    return faceImage_ != nullptr && faceImage_->ActiveSelf();
}

void UICard::ShowFace(const std::string& picture) {
    face = picture;
    faceImage_->SetPicture(face);
}

void UICard::Flip(Suit suit, Value value, float flipDelay) {
    SetUp();
    noSound = false;
    cardSuit = suit;
    cardValue = value;
    turnOver_.Stop();  // a turn-over still pending belongs to the card shown before
    backImage_->SetActive(true);
    faceImage_->SetActive(false);
    // Without a value the back stays up and no turn-over is started.
    if (value == Value::Nothing) return;
    ShowFace(UICardFaces::Picture(suit, value));
    StartTurnOver(flipDelay);
}

void UICard::FlipInstant(Suit suit, Value value) {
    SetUp();
    noSound = true;
    turnOver_.Stop();
    if (value == Value::Nothing) {
        backImage_->SetActive(true);
        faceImage_->SetActive(false);
        return;
    }
    ShowFace(UICardFaces::Picture(suit, value));
    faceImage_->SetActive(true);
    backImage_->SetActive(false);
}

// Puts the picture on the hidden face, so that a later FaceUp only has to turn the card over.
void UICard::FaceDown(Suit suit, Value value) {
    SetUp();
    cardSuit = suit;
    cardValue = value;
    turnOver_.Stop();
    backImage_->SetActive(true);
    faceImage_->SetActive(false);
    if (value != Value::Nothing) ShowFace(UICardFaces::Picture(suit, value));
}

void UICard::FaceUp(float flipDelay) {
    SetUp();
    StartTurnOver(flipDelay);
}

void UICard::Reset() {
    SetUp();
    holdLabel_->SetActive(false);
    isHolded = false;
}

void UICard::ShowHoldMark(bool shown) {
    SetUp();
    // Changes the label alone; isHolded keeps its value.
    holdLabel_->SetActive(shown);
}

void UICard::SelectCard() {
    // During the deal's turn-overs the card is holdable but not yet seen.
    if (isHoldable && IsFaceShown()) {
        Hold();
        gameCore_->CardHoldChanged();
    }
    // Separate from the hold above, and without the face test, since a card can be picked while
    // face down.
    if (isDoubleUpGame) CardPicked();
}

void UICard::Hold() {
    SetUp();
    PlayGameSound("card1");
    isHolded = !isHolded;
    holdLabel_->SetActive(isHolded);
}

// Sets the state without the sound and, like Hold, leaves telling the round to the caller.
void UICard::SetHeld(bool held) {
    SetUp();
    isHolded = held;
    holdLabel_->SetActive(held);
}

void UICard::CardPicked() {
    SetUp();
    // Started before the round is told, so a turn-over the round sets in its answer replaces this
    // one.
    StartTurnOver(0.0f);
    gameCore_->CardPicked(*this);
}

void UICard::StartTurnOver(float delay) {
    // Without the stop, FaceUp(2) followed by FaceUp(5) would still show the face after 2 seconds.
    turnOver_.Stop();
    turnOver_ = StartRoutine(TurnOver(delay));
}

Routine UICard::TurnOver(float delay) {
    co_await Wait(delay);
    // noSound is read after the wait, so its value at the moment of turning counts.
    if (!noSound) PlayGameSound("card1");
    backImage_->SetActive(false);
    faceImage_->SetActive(true);
}

}  // namespace vp
