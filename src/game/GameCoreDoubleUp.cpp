// The double-up game: after a paying draw the payout is staked against the dealer's card.
#include "engine/Element.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameCore.h"
#include "game/GameServices.h"
#include "game/Money.h"
#include "table/UICard.h"
#include "table/UIPaytable.h"

namespace vp {

void GameCore::DoubleUpPressed() {
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    TableButtons::SetInteractable(buttons_.DoubleUp(), false);
    StartDoubleUpGame();
}

void GameCore::StartDoubleUpGame() {
    GameServices::Get().ReportEvent(AnalyticsEventCatalogue::DOUBLE_HANDS_PLAYED);
    HideTrainerPanel();
    uiPaytable->FadeAllIn();

    StopMessage();
    buttons_.DisableAll();

    doubleUp_.ClearCards();
    for (Card& card : round_.hand) {
        if (card.value != Value::Nothing) {
            round_.PutCardUnderDeck(card);
            card = vp::Card{};
        }
    }

    // Always a plain deck, whatever the variant: no wild twos, no joker.
    round_.RefillDeck(round_.doubleUpDeck);
    round_.ShuffleDeck();
    round_.DealCards();
    // The whole last payout is staked now that the cards are known, in the same frame: the
    // store gets the stake with the dealer's card and the four face-down ones in one write, so
    // that a cut-off double-up comes back with the same cards.
    ReduceCoins(round_.justWonCoins, round_.DoubleUpRound());
    bets_.ClearWin();
    doubleUp_.ShowCards(round_.hand);
}

void GameCore::CardPicked(UICard& pickedCard) {
    // A card's pick, like the screen's buttons, does nothing before the start.
    if (!ready_) return;
    const vp::Card picked(pickedCard.cardSuit, pickedCard.cardValue);
    switch (GameRound::CompareDoubleUp(round_.hand[0], picked)) {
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
    StartRoutine(DoubleUpGameOver(doubleUp_.Reveal(pickedCard, round_.gameSpeed)));
}

void GameCore::WinDoubleUp() {
    doubleUp_.ShowOutcome(DoubleUpOutcome::Win);
    round_.doubleUpCounter += 1;
    AddCoins(CreditsToCoins(round_.justWonCoins, 2));
    StartShowMessage(3.0f);
}

void GameCore::TieDoubleUp() {
    doubleUp_.ShowOutcome(DoubleUpOutcome::Tie);
    round_.doubleUpCounter += 1;
    AddCoins(round_.justWonCoins);
    StartShowMessage(3.0f);
}

void GameCore::LooseDoubleUp() {
    doubleUp_.ShowOutcome(DoubleUpOutcome::Lose);
    round_.doubleUpCounter = 1000;
    round_.justWonCoins = 0;
    round_.SettleRound();
    StartShowMessage(3.0f);
}

Routine GameCore::DoubleUpGameOver(float delay) {
    co_await Wait(delay);
    round_.RefillDeck(*GameRound::EnsurePaytable().deck);
    TableButtons::SetInteractable(buttons_.Deal(), true);
    buttons_.EnableAll();
    RefreshDealGlow();
    if (round_.doubleUpCounter < 5) {
        buttons_.DoubleUp().SetActive(true);
        TableButtons::SetInteractable(buttons_.DoubleUp(), true);
    } else {
        buttons_.WithdrawDoubleUp();
    }
}

}  // namespace vp
