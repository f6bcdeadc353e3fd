#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "coach/CoachVerdict.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "game/BetPresenter.h"
#include "game/DoubleUpPresenter.h"
#include "game/GameRound.h"
#include "game/TableButtons.h"
#include "game/TrainerPresenter.h"
#include "history/HandHistory.h"
#include "rewards/CashDisplay.h"
#include "screens/CashRefreshSource.h"
#include "table/TableRound.h"
#include "trainer/TrainerCardsHost.h"
#include "trainer/TrainerSearch.h"

namespace vp {

class UICard;
class UIDebugPopup;
class UIMessage;
class UIPaytable;
class UICoach;

// The game screen's central component, on the element "GameCore": the deal / hold / draw
// round with its timings, the payout through the coin ticker, the double-up game, the status
// texts and the navigation. The rules themselves are its round's (a GameRound); the buttons,
// the bet's meters, the double-up's cards and the trainer's feedback are shown by parts of
// their own, each declaring the elements it drives.
class GameCore : public Component,
                 public CashDisplay,
                 public CashRefreshSource,
                 public TableRound,
                 public TrainerCardsHost {
  public:
    GameCore();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The round on this table: the bankroll, the bet, the cards and the counters.
    GameRound& Round() { return round_; }
    const GameRound& Round() const { return round_; }

    // --- bankroll and display ---
    void InstantGetCoinsFromTicker();
    void BetChanged();
    void RefreshCash() override { BetChanged(); }
    // BetChanged as a callback for the popups that change the bankroll.
    std::function<void()> CashRefresh() override;

    // --- bet and denomination ---
    void ChangeBetTo(int betNum) override;
    void ChangeCoinsPerBet(std::int64_t amount);

    // --- the round ---
    void Draw();
    void DebugDeal(Card card1, Card card2, Card card3, Card card4, Card card5) override;
    // The player toggled a card's hold: it is recorded at once.
    void CardHoldChanged() override;
    void CardPicked(UICard& pickedCard) override;

    // --- the strategy trainer ---
    // The recommended hold on the table cards, and back to the final hand.
    void ShowTrainerCards() override;
    void HideTrainerCards() override;
    // Whether the trainer's last search is the finished search of the deal on the table, at
    // the bet it was dealt at: the result the feedback judges (false for an older deal's).
    bool HasTrainerResultForDeal() const;
    // The last search's result (ascending sums, the recommended hold last).
    const TrainerResult& TrainerSearchResult() const;

    // --- the screen's parts, for the other components and for tests ---
    UICard& CardView(int index) const { return *uiCards.at(static_cast<std::size_t>(index)); }
    UIPaytable& PaytableView() const { return *uiPaytable; }
    UIMessage& Message() const { return *uiMessage; }
    bool IsWaitingForDeal() const { return !round_.hasDealed; }
    // The exact coach's verdict on every drawn hand, published as the draw is made.
    CoachVerdictFeed coachVerdicts;
    UICoach* Coach() const { return coach_.get(); }
    // The hand on the table is a drill hand: nothing staked, nothing paid.
    bool IsDrillRound() const { return drillRound_; }
    // The hand history of this visit to the table (after Start).
    HandHistory* History() const { return history_.get(); }

  private:
    // The screen's events, each ignored until Start has set the table.
    void Handle(std::string name, void (GameCore::*action)());
    // The meters and DEAL's glow as the round stands.
    void ShowMeters();

    // --- bankroll ---
    void AddCoins(std::int64_t amount);
    void ReduceCoins(std::int64_t amount, const RoundRecord& round);

    // --- bet and denomination ---
    void Bet1ButtonPressed();
    void Bet5ButtonPressed();
    void CreditsButtonPressed();
    // The not-enough-credits popup's offer: this bet at this denomination, the bet stored.
    void AcceptAffordableBet(int bet, std::int64_t coinValue);
    // The bet as the player chose it, stored so that the next start begins with it.
    void SetBet(int bet);
    // The refused deal: what the bet lacks and the largest bet that fits.
    void ShowNoCreditsPopup();
    // Between rounds DEAL glows only when it can deal: the stake is covered, counting the
    // payout still ticking in (pressing DEAL banks it first).
    void RefreshDealGlow();
    bool StakeCoveredWithTicker() const;
    void RestoreDenomination(std::int64_t amount);
    void ShowBet5Effect();

    // --- navigation ---
    void MenuButtonPressed();
    void OptionsButtonPressed();
    void BuyCoinsButtonPressed();

    // --- the round ---
    void DealButtonPressed();
    void Deal();
    void CheckCombination(bool winChash);
    void ShowDealtHand(const std::array<int, 5>& holds, bool holdable);
    // The table made ready for a hand: panels, banner and texts cleared, buttons held.
    void ClearTableForDeal();
    // A round cut off before its payout (GameRound::ResumableRound, or one that waited for
    // this variant) is put back on the table as it was: a deal with the same five cards in the
    // same order, its holds, its bet and coin value and the same pile to draw from (a round
    // whose DRAW was pressed draws at once); a double-up with the same dealer's card and the
    // same four face-down cards. Nothing is staked anew. A round of another variant waits for
    // its own table.
    void ResumeInterruptedRound();
    void ResumeDeal(const RoundRecord& round);
    void ResumeDoubleUp(const RoundRecord& round);

    // --- double-up ---
    void DoubleUpPressed();
    void StartDoubleUpGame();
    void WinDoubleUp();
    void TieDoubleUp();
    void LooseDoubleUp();

    // The trainer's panel and the coach's, at every deal and double-up start.
    void HideTrainerPanel();

    void StartShowMessage(float delay);
    void StopMessage();
    void PlayButtonSound();
    void ShowAd();
    void OnInterstitialAdClosed();
    void StepBackKey();
    void StepCoinGift();
    bool AnyBlockingPopupVisible() const;

    Routine ShowRedBGWithDelay(int id, float delay);
    Routine DealWithDelay(float delay);
    Routine DealDone(float delay);
    Routine DrawDone(float delay);
    Routine ShowMessageWithDelay(float delay);
    Routine DoubleUpGameOver(float delay);

    GameRound round_;

    // The screen's elements the table itself drives; the parts below declare the rest.
    // (Declared here, made with the component, where the components they look for are known.)
    ComponentRef<UIPaytable> uiPaytable;
    std::array<ComponentRef<UICard>, 5> uiCards;
    ElementRef statusText{*this, "", "StatusText"};
    ElementRef modeNameText{*this, "", "ModeName"};
    ComponentRef<UIMessage> uiMessage;
    ElementRef optionsPopup{*this, "", "OptionsPopup"};
    ElementRef bonusPopup{*this, "", "BonusCoinsPopup"};
    ElementRef rateUsPopup{*this, "", "RateUsPopup"};
    ElementRef shopPopup{*this, "", "ShopPopup"};
    ComponentRef<UIDebugPopup> debugPopup;
    // The exact coach is optional: a table without it plays as before.
    ComponentRef<UICoach> coach_;

    TableButtons buttons_{*this, uiPaytable};
    BetPresenter bets_{*this, uiPaytable};
    DoubleUpPresenter doubleUp_{uiCards, statusText};
    TrainerPresenter trainer_{*this, round_, uiCards, uiPaytable};
    // Start has set the table (its references are bound before it runs).
    bool ready_ = false;

    bool drillRound_ = false;
    // Lets callbacks handed out (popups, the ad service) notice that the screen has gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    RoutineHandle showMessage;
    bool interstitialSubscribed_ = false;
    // A resumed deal whose DRAW was pressed before the cut draws as soon as it is dealt.
    bool resumeDraw_ = false;
    // This visit's hand history: a session lasts from arriving at the table until leaving it.
    std::unique_ptr<HandHistory> history_;
};

}  // namespace vp
