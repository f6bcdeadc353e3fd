// The double-up game: after a paying draw the payout is staked against the dealer's card.
#include "engine/Element.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameCore.h"
#include "game/GameServices.h"
#include "game/Money.h"
#include "game/UICreditsPopup.h"
#include "sound/SoundManager.h"
#include "table/UICard.h"
#include "table/UIMessage.h"
#include "table/UIPaytable.h"

namespace vp {

namespace {
void PlayDelayed(const char* sound, float seconds) {
    if (SoundManager* manager = SoundManager::instance())
        manager->PlaySoundWithDelay(sound, seconds);
}
}  // namespace

void GameCore::DoubleUpPressed() {
    HideCreditsPopup();
    InstantGetCoinsFromTicker();
    SetFaderInteractable(*doubleButton, false);
    StartDoubleUpGame();
}

void GameCore::StartDoubleUpGame() {
    GameServices::Get().ReportEvent(AnalyticsEventCatalogue::DOUBLE_HANDS_PLAYED);
    HideTrainerPanel();
    uiPaytable->FadeAllIn();

    showMessage.Stop();
    uiMessage->Hide();
    DisableAllButtons();

    for (std::size_t i = 0; i < uiCards.size(); ++i) {
        uiCards[i]->Reset();
        uiCards[i]->isHoldable = false;
        if (hand[i].value != Value::Nothing) {
            PutCardUnderDeck(hand[i]);
            hand[i] = vp::Card{};
        }
    }

    // Always a plain deck, whatever the variant: no wild twos, no joker.
    RefillDeck(doubleUpDeck);
    ShuffleDeck();
    DealCards();
    // The whole last payout is staked now that the cards are known, in the same frame: the
    // store gets the stake with the dealer's card and the four face-down ones in one write, so
    // that a cut-off double-up comes back with the same cards.
    ReduceCoins(justWonCoins, DoubleUpRound());
    winText->SetText("");
    statusText->SetText("SELECT HIGHER CARD");
    ShowDoubleUpCards();
}

void GameCore::ShowDoubleUpCards() {
    for (std::size_t i = 0; i < uiCards.size(); ++i)
        uiCards[i]->FaceDown(hand[i].suit, hand[i].value);
    uiCards[0]->FaceUp(0.0f);
    for (std::size_t i = 1; i < uiCards.size(); ++i) uiCards[i]->isDoubleUpGame = true;
}

void GameCore::CardPicked(UICard& pickedCard) {
    if (!ready_) return;
    switch (CompareDoubleUp(hand[0], vp::Card(pickedCard.cardSuit, pickedCard.cardValue))) {
        case DoubleUpOutcome::Win:
            WinDoubleUp();
            break;
        case DoubleUpOutcome::Tie:
            TieDoubleUp();
            break;
        case DoubleUpOutcome::Lose:
            LooseDoubleUp();
            break;
    }
    for (UICard* view : uiCards) view->isDoubleUpGame = false;
    int b = 0;
    for (std::size_t i = 1; i < uiCards.size(); ++i) {
        if (uiCards[i] == &pickedCard) continue;
        ++b;
        uiCards[i]->FaceUp(gameSpeed * static_cast<float>(b) * 2.0f + 0.5f);
    }
    StartRoutine(DoubleUpGameOver(gameSpeed * 3.0f * 2.0f + 0.5f));
}

void GameCore::WinDoubleUp() {
    PlayDelayed("win8", 0.1f);
    doubleUpCounter += 1;
    statusText->SetText("YOU WIN");
    AddCoins(CreditsToCoins(justWonCoins, 2));
    StartShowMessage(3.0f);
}

void GameCore::TieDoubleUp() {
    PlayDelayed("lose", 0.1f);
    doubleUpCounter += 1;
    statusText->SetText("YOU TIE");
    AddCoins(justWonCoins);
    StartShowMessage(3.0f);
}

void GameCore::LooseDoubleUp() {
    PlayDelayed("lose", 0.1f);
    doubleUpCounter = 1000;
    statusText->SetText("GAME OVER");
    justWonCoins = 0;
    SettleRound();
    StartShowMessage(3.0f);
}

Routine GameCore::DoubleUpGameOver(float delay) {
    co_await Wait(delay);
    RefillDeck(*EnsurePaytable().deck);
    SetFaderInteractable(*dealButton, true);
    EnableAllButtons();
    RefreshDealGlow();
    if (doubleUpCounter < 5) {
        doubleButton->SetActive(true);
        SetFaderInteractable(*doubleButton, true);
    } else {
        doubleButton->SetActive(false);
        buyCoinsButton->SetActive(true);
    }
}

}  // namespace vp
