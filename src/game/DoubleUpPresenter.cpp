/*
 * Takes the five table cards through a double-up: ClearCards, then ShowCards, then Reveal once a
 * card is picked, while ShowOutcome sets the status text and sound. Cards and status line belong
 * to the screen and must outlive this object. Card 0 is the dealer's throughout. Nothing here
 * waits; the caller does, for the time Reveal returns.
 */
#include "game/DoubleUpPresenter.h"

#include "engine/Element.h"
#include "sound/SoundManager.h"
#include "table/UICard.h"

namespace vp {

namespace {
void PlayDelayed(const char* sound, float seconds) {
    if (SoundManager* manager = SoundManager::instance())
        manager->PlaySoundWithDelay(sound, seconds);
}
}  // namespace

DoubleUpPresenter::DoubleUpPresenter(const std::array<ComponentRef<UICard>, 5>& cards,
                                     const ElementRef& statusText)
    : cards_(cards), statusText_(statusText) {}

void DoubleUpPresenter::ClearCards() {
    for (const ComponentRef<UICard>& view : cards_) {
        view->Reset();
        view->isHoldable = false;
    }
}

void DoubleUpPresenter::ShowCards(const std::array<Card, 5>& hand) {
    statusText_->SetText("SELECT HIGHER CARD");
    for (std::size_t i = 0; i < cards_.size(); ++i)
        cards_[i]->FaceDown(hand[i].suit, hand[i].value);
    cards_[0]->FaceUp(0.0f);
    for (std::size_t i = 1; i < cards_.size(); ++i) cards_[i]->isDoubleUpGame = true;
}

void DoubleUpPresenter::ShowOutcome(DoubleUpOutcome outcome) {
    switch (outcome) {
        case DoubleUpOutcome::Win:
            PlayDelayed("win8", 0.1f);
            statusText_->SetText("YOU WIN");
            break;
        case DoubleUpOutcome::Tie:
            PlayDelayed("lose", 0.1f);
            statusText_->SetText("YOU TIE");
            break;
        case DoubleUpOutcome::Lose:
            PlayDelayed("lose", 0.1f);
            statusText_->SetText("GAME OVER");
            break;
    }
}

float DoubleUpPresenter::Reveal(const UICard& picked, float gameSpeed) {
    for (const ComponentRef<UICard>& view : cards_) view->isDoubleUpGame = false;
    int b = 0;
    for (std::size_t i = 1; i < cards_.size(); ++i) {
        // The pick is recognised by address, so it must be one of the table's own card objects; a
        // copy would match none.
        if (cards_[i].get() == &picked) continue;
        ++b;
        // Counting just the cards turned leaves no gap at the pick: at a gameSpeed of 0.2 the
        // delays are 0.9, 1.3 and 1.7 seconds.
        cards_[i]->FaceUp(gameSpeed * static_cast<float>(b) * 2.0f + 0.5f);
    }
    // The same formula for the third and last card, so it must change together with the loop's.
    return gameSpeed * 3.0f * 2.0f + 0.5f;
}

}  // namespace vp
