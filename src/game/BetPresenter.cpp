/*
 * Turns the round and the shared bankroll into the texts, lights and popups of the bet area. Show
 * reads the coins and the coin value afresh at each call, so it has to be called again after
 * either changes. For a refused deal, ShowNoCredits works out the shortfall and a bet that fits,
 * and hands the popup callbacks that lead back to the caller.
 */
#include "game/BetPresenter.h"

#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Culture.h"
#include "engine/Element.h"
#include "game/GamePopup.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "game/UICreditsPopup.h"
#include "screens/UISmallPopups.h"
#include "table/UIPaytable.h"

namespace vp {

// The paytable reference is the caller's own object, held by reference, so it must outlive this
// presenter.
BetPresenter::BetPresenter(Component& screen, const ComponentRef<UIPaytable>& paytable)
    : betText_(screen, "", "BetText"),
      cashText_(screen, "", "CashText"),
      creditsText_(screen, "", "CreditsText"),
      winText_(screen, "", "WinText"),
      creditsButtonText_(screen, "", "CreditsButton/Text"),
      betLights_(screen, "", NumberedPaths("redBG_", 5)),
      denominations_(screen, "", "CreditsPopup"),
      noCreditsPopup_(screen, "", "NoCreditsPopup"),
      paytable_(paytable) {}

void BetPresenter::Show(const GameRound& round) {
    const std::int64_t coins = GameRound::coins;
    const std::int64_t coinsPerBet = GameRound::coinsPerBet;
    betText_->SetText("BET " + std::to_string(round.betNumber));
    cashText_->SetText("CASH " + Culture::FormatCurrency(static_cast<double>(coins) / 100.0));
    // Whole credits only: 1250 coins at 100 a credit show 12. A coin value of zero shows 0 instead
    // of dividing by it.
    const std::int64_t credits = coinsPerBet > 0 ? coins / coinsPerBet : 0;
    creditsText_->SetText("CREDIT " + Culture::FormatNumber(credits));
    creditsButtonText_->SetText(DenominationText(coinsPerBet));
    // Shows the part of the win already counted in: 500 coins at 25 a credit are 20 credits, and
    // with 15 still to move the text is "WIN 5". Without a win the old text stays until ClearWin.
    if (round.justWonCoins > 0 && coinsPerBet > 0)
        winText_->SetText("WIN " + Culture::FormatNumber(round.justWonCoins / coinsPerBet -
                                                         round.justWonCredits));
    LightBet(round.betNumber);
    paytable_->SetBet(round.betNumber);
}

void BetPresenter::ClearWin() {
    winText_->SetText("");
}

void BetPresenter::LightBet(int bet) {
    // Lights are indexed from 0 and bets from 1; a bet outside 1 to 5 turns them all off.
    for (int i = 0; i < 5; ++i) betLights_[static_cast<std::size_t>(i)].SetActive(i + 1 == bet);
}

void BetPresenter::HidePopups() {
    denominations_->Hide();
    HideGamePopup(*noCreditsPopup_);
}

void BetPresenter::ShowDenominations(std::int64_t coins) {
    denominations_->Show(coins);
}

void BetPresenter::HideDenominations() {
    denominations_->Hide();
}

bool BetPresenter::PopupOpen() const {
    return denominations_->element().ActiveSelf() || noCreditsPopup_->ActiveSelf();
}

void BetPresenter::ShowNoCredits(const GameRound& round, std::function<void()> cashRefresh,
                                 std::function<void(int bet, std::int64_t coinsPerBet)> accept) {
    auto* popup = noCreditsPopup_->GetComponent<UINoCreditsPopup>();
    // A popup without the offer component is still shown, but accept is then dropped.
    if (popup == nullptr) {
        ShowGamePopup(*noCreditsPopup_, std::move(cashRefresh));
        return;
    }
    const std::int64_t coins = GameRound::coins;
    const std::int64_t coinsPerBet = GameRound::coinsPerBet;
    const int bet = round.betNumber;
    const std::int64_t missing = MissingCredits(coins, bet, coinsPerBet);
    const std::string shortfall = "NEED " + Culture::FormatNumber(missing) + " MORE " +
                                  (missing == 1 ? "CREDIT" : "CREDITS") + " FOR BET " +
                                  std::to_string(bet);
    const AffordableBet fit =
        LargestAffordableBet(coins, bet, coinsPerBet, denominations_->CoinValues());
    std::string offer;
    std::function<void()> take;
    // When no bet fits, the popup gets an empty offer text and an empty callback.
    if (fit.bet >= 1) {
        offer = "BET " + std::to_string(fit.bet);
        if (fit.coinsPerBet != coinsPerBet) offer += " AT " + DenominationText(fit.coinsPerBet);
        // Accept and the fitting bet are stored in the callback by value, since it can run after
        // this method has returned.
        take = [accept = std::move(accept), fit] { accept(fit.bet, fit.coinsPerBet); };
    }
    popup->ShowOffer(std::move(cashRefresh), shortfall, offer, std::move(take));
}

}  // namespace vp
