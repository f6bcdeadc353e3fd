#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "coach/CoachVerdict.h"
#include "engine/Component.h"
#include "game/GameRound.h"
#include "history/HandHistory.h"
#include "rewards/CashDisplay.h"
#include "screens/CashRefreshSource.h"
#include "table/TableRound.h"
#include "trainer/TrainerCardsHost.h"
#include "trainer/TrainerSearch.h"

namespace vp {

class ButtonTextFader;
class UICard;
class UICreditsPopup;
class UIDebugPopup;
class UIMessage;
class UIPaytable;
class UICoach;

// The game screen's central component, on the element "GameCore": bet and denomination, the
// deal / hold / draw round with its timings, the payout through the coin ticker, the
// double-up game, the status texts and the enabling of every button. The rules themselves are
// GameRound's; this class puts them on the screen.
class GameCore : public Component,
                 public GameRound,
                 public CashDisplay,
                 public CashRefreshSource,
                 public TableRound,
                 public TrainerCardsHost {
  public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- bankroll and display ---
    void AddCoins(std::int64_t amount);
    void ReduceCoins(std::int64_t amount);
    void ReduceCoins(std::int64_t amount, const RoundRecord& round);
    void InstantGetCoinsFromTicker();
    void BetChanged();
    void RefreshCash() override { BetChanged(); }
    // BetChanged as a callback for the popups that change the bankroll.
    std::function<void()> CashRefresh() override;

    // --- bet and denomination ---
    void Bet1ButtonPressed();
    void Bet5ButtonPressed();
    void ChangeBetTo(int betNum) override;
    void CreditsButtonPressed();
    void ChangeCoinsPerBet(std::int64_t amount);
    // The not-enough-credits popup's offer: this bet at this denomination, the bet stored.
    void AcceptAffordableBet(int bet, std::int64_t coinValue);

    // --- navigation ---
    void MenuButtonPressed();
    void OptionsButtonPressed();
    void BuyCoinsButtonPressed();

    void DisableAllButtons();
    void EnableAllButtons();

    // --- the round ---
    void DealButtonPressed();
    void Deal();
    void Draw();
    void CheckCombination(bool winChash);
    void DebugDeal(Card card1, Card card2, Card card3, Card card4, Card card5) override;
    // A round cut off before its payout (GameRound::ResumableRound, or one that waited for
    // this variant) is put back on the table as it was: a deal with the same five cards in the
    // same order, its holds, its bet and coin value and the same pile to draw from (a round
    // whose DRAW was pressed draws at once); a double-up with the same dealer's card and the
    // same four face-down cards. Nothing is staked anew. A round of another variant waits for
    // its own table.
    void ResumeInterruptedRound();
    // The player toggled a card's hold: it is recorded at once.
    void CardHoldChanged() override;

    // --- double-up ---
    void DoubleUpPressed();
    void StartDoubleUpGame();
    void CardPicked(UICard& pickedCard) override;
    void WinDoubleUp();
    void TieDoubleUp();
    void LooseDoubleUp();

    // --- the strategy trainer ---
    // Starts the search on the deal just made (an older one still running is stopped).
    void StartTrainerRun();
    // The search's ordered result; the feedback follows at once when the round is paid.
    void TrainerDone(const TrainerResult& result);
    // The trimmed sum the search gave the player's hold; 0 ("NOT found!") when none.
    std::int32_t GetPlayerCreditsFromTrainer() const;
    // Whether the hold was optimal, on the panel beside the final hand's paytable row.
    void ShowTrainerFeedback();
    // The recommended hold on the table cards, and back to the final hand.
    void ShowTrainerCards() override;
    void HideTrainerCards() override;
    void HideTrainerPanel();
    // Whether combinationDictionary is the finished search of the deal on the table, at the
    // bet it was dealt at: the result the feedback judges (false for an older deal's).
    bool HasTrainerResultForDeal() const;
    // The last search's result (ascending sums, the recommended hold last).
    TrainerResult combinationDictionary;

    // --- the screen's parts, for the other components and for tests ---
    UICard& CardView(int index) const { return *uiCards.at(static_cast<std::size_t>(index)); }
    UIPaytable& PaytableView() const { return *uiPaytable; }
    UIMessage& Message() const { return *uiMessage; }
    bool IsWaitingForDeal() const { return !hasDealed; }
    // The exact coach's verdict on every drawn hand, published as the draw is made.
    CoachVerdictFeed coachVerdicts;
    UICoach* Coach() const { return coach_; }
    // The hand on the table is a drill hand: nothing staked, nothing paid.
    bool IsDrillRound() const { return drillRound_; }
    // The hand history of this visit to the table (after Start).
    HandHistory* History() const { return history_.get(); }
    Element* uiTrainer = nullptr;

  private:
    void ResolveElements();
    // The bet as the player chose it, stored so that the next start begins with it.
    void SetBet(int bet);
    // The refused deal: what the bet lacks and the largest bet that fits.
    void ShowNoCreditsPopup();
    // Between rounds DEAL glows only when it can deal: the stake is covered, counting the
    // payout still ticking in (pressing DEAL banks it first).
    void RefreshDealGlow();
    bool StakeCoveredWithTicker() const;
    void ShowDealtHand(const std::array<int, 5>& holds, bool holdable);
    void ShowDoubleUpCards();
    // The table made ready for a hand: panels, banner and texts cleared, buttons held.
    void ClearTableForDeal();
    void ResumeDeal(const RoundRecord& round);
    void ResumeDoubleUp(const RoundRecord& round);
    void RestoreDenomination(std::int64_t amount);
    void ShowBet5Effect();
    void ShowRedBG(int id);
    void StartShowMessage(float delay);
    void HideCreditsPopup();
    void PlayButtonSound();
    void ShowAd();
    void OnInterstitialAdClosed();
    void StepBackKey();
    void StepCoinGift();
    void SetFaderInteractable(Element& button, bool interactable);
    bool AnyBlockingPopupVisible() const;

    Routine ShowRedBGWithDelay(int id, float delay);
    Routine DealWithDelay(float delay);
    Routine DealDone(float delay);
    Routine DrawDone(float delay);
    Routine ShowMessageWithDelay(float delay);
    Routine DoubleUpGameOver(float delay);

    Element* dealButton = nullptr;
    Element* doubleButton = nullptr;
    Element* bet5Button = nullptr;
    Element* bet1Button = nullptr;
    Element* creditsButton = nullptr;
    Element* optionsButton = nullptr;
    Element* menuButton = nullptr;
    Element* buyCoinsButton = nullptr;
    Element* dealButtonText = nullptr;
    std::array<UICard*, 5> uiCards{};
    UIPaytable* uiPaytable = nullptr;
    Element* statusText = nullptr;
    Element* modeNameText = nullptr;
    Element* betText = nullptr;
    Element* cashText = nullptr;
    Element* creditsText = nullptr;
    Element* winText = nullptr;
    Element* creditsButtonText = nullptr;
    UIMessage* uiMessage = nullptr;
    UICreditsPopup* creditsPopup = nullptr;
    Element* noCreditsPopup = nullptr;
    Element* optionsPopup = nullptr;
    Element* bonusPopup = nullptr;
    Element* rateUsPopup = nullptr;
    Element* shopPopup = nullptr;
    UIDebugPopup* debugPopup = nullptr;
    UICoach* coach_ = nullptr;
    bool drillRound_ = false;
    std::array<Element*, 5> redTableBgs{};
    // Start found every part of the screen.
    bool ready_ = false;

    // Lets callbacks handed out (popups, the ad service) notice that the screen has gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    RoutineHandle showMessage;
    RoutineHandle startTrainer;
    // The deal the last search was started on, and whether its result is in: the feedback is
    // given only on a result for the hand on the table.
    std::array<Card, 5> trainerSearchedHand_{};
    int trainerSearchedBet_ = 0;
    bool trainerResultIn_ = false;
    bool interstitialSubscribed_ = false;
    // A resumed deal whose DRAW was pressed before the cut draws as soon as it is dealt.
    bool resumeDraw_ = false;
    // This visit's hand history: a session lasts from arriving at the table until leaving it.
    std::unique_ptr<HandHistory> history_;
};

}  // namespace vp
