#include "game/GameCore.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "Halyard/PrefKeys.h"
#include "cards/CardText.h"
#include "coach/UICoach.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GamePopup.h"
#include "game/GameServices.h"
#include "game/Money.h"
#include "screens/ScreenHelpers.h"
#include "sound/SoundManager.h"
#include "table/UICard.h"
#include "table/UIDebugPopup.h"
#include "table/UIMessage.h"
#include "table/UIPaytable.h"

namespace vp {

VP_REGISTER_COMPONENT(GameCore);

GameCore::GameCore()
    : uiPaytable(*this, "", "Paytable"),
      uiCards{{{*this, "", "Card1"},
               {*this, "", "Card2"},
               {*this, "", "Card3"},
               {*this, "", "Card4"},
               {*this, "", "Card5"}}},
      uiMessage(*this, "", "MessageImage"),
      debugPopup(*this, "", "DebugPopup"),
      coach_(*this, "", "CoachUI", RefScope::Screen, RefNeed::Optional) {}

void GameCore::Handle(std::string name, void (GameCore::*action)()) {
    // A screen whose start failed (its error is logged), or has not run yet, ignores its
    // buttons rather than acting on parts it does not have.
    RegisterHandler(std::move(name), [this, action] {
        if (ready_) (this->*action)();
    });
}

void GameCore::Awake() {
    Handle("DealButtonPressed", &GameCore::DealButtonPressed);
    Handle("DoubleUpPressed", &GameCore::DoubleUpPressed);
    Handle("Bet5ButtonPressed", &GameCore::Bet5ButtonPressed);
    Handle("Bet1ButtonPressed", &GameCore::Bet1ButtonPressed);
    Handle("CreditsButtonPressed", &GameCore::CreditsButtonPressed);
    Handle("OptionsButtonPressed", &GameCore::OptionsButtonPressed);
    Handle("MenuButtonPressed", &GameCore::MenuButtonPressed);
    Handle("BuyCoinsButtonPressed", &GameCore::BuyCoinsButtonPressed);
    // ChangeBetTo is also the table's way in, and ignores a bet before the start itself.
    RegisterHandlerWithArgument("ChangeBetTo", [this](const nlohmann::json& bet) {
        if (!ready_) return;
        if (bet.is_number_integer()) {
            ChangeBetTo(bet.get<int>());
        } else {
            Log::Error("GameCore.ChangeBetTo needs a whole number, got " + bet.dump());
        }
    });
}

void GameCore::Start() {
    GameRound::LoadBankroll();
    history_ = std::make_unique<HandHistory>(Preferences::Store());
    history_->SetSessionStart(GameRound::coins);
    round_.handHistory = history_.get();
    const int storedBet = PrefKeys::betNumber.Get();
    round_.betNumber = storedBet >= 1 && storedBet <= 5 ? storedBet : 1;
    if (storedBet != 0 && storedBet != round_.betNumber)
        Log::Warning("The stored bet of " + std::to_string(storedBet) +
                     " credits is not a bet of 1 to 5; the game bets 1");
    Paytable& paytable = GameRound::EnsurePaytable();
    paytable.Init();

    if (coach_ != nullptr) history_->SetValueSource(coach_->MakeHandValues());

    uiPaytable->Setup(paytable);
    buttons_.DoubleUp().SetActive(false);
    statusText->SetText("");
    bets_.ClearWin();
    modeNameText->SetText(paytable.modeName);

    ShowMeters();

    uiMessage->Init(paytable.modeName);
    uiMessage->Hide();
    StartShowMessage(2.0f);

    bets_.HidePopups();
    for (Element* popup :
         {optionsPopup.get(), shopPopup.get(), bonusPopup.get(), rateUsPopup.get()})
        HideGamePopup(*popup);
    debugPopup->Init(*paytable.deck);
    debugPopup->Hide();
    HideTrainerPanel();

    round_.hand = {};
    round_.RefillDeck(*paytable.deck);
    round_.doubleUpDeck = StandardDeck();
    round_.disposeStack.clear();

    buttons_.SetDealGlow(StakeCoveredWithTicker());
    round_.androidBackButtonReleased = true;

    ready_ = true;

    if (PrefKeys::NumerOfStarts.Get() > 7 && PrefKeys::ShowSessionInterstitial.Get() == 1 &&
        GameServices::Get().IsInterstitialReady()) {
        PrefKeys::ShowSessionInterstitial.Set(0);
        ShowAd();
    }
    ResumeInterruptedRound();
}

void GameCore::OnDestroy() {
    alive_.reset();
}

// --- bankroll and display ---

void GameCore::AddCoins(std::int64_t amount) {
    round_.AddCoins(amount);
    BetChanged();
}

void GameCore::ReduceCoins(std::int64_t amount, const RoundRecord& round) {
    round_.ReduceCoins(amount, round);
    BetChanged();
}

void GameCore::InstantGetCoinsFromTicker() {
    round_.InstantGetCoinsFromTicker();
    BetChanged();
}

void GameCore::BetChanged() {
    // A popup may refresh the meters of a screen whose start failed: it has none to refresh.
    if (ready_) ShowMeters();
}

void GameCore::ShowMeters() {
    bets_.Show(round_);
    RefreshDealGlow();
}

bool GameCore::StakeCoveredWithTicker() const {
    return AddToBankroll(GameRound::coins,
                         CreditsToCoins(round_.justWonCredits, GameRound::coinsPerBet)) >=
           round_.Stake();
}

void GameCore::RefreshDealGlow() {
    // A round, the bet-max sweep and a double-up pick keep the button off; they set it.
    if (round_.hasDealed || !buttons_.Deal().Interactable()) return;
    buttons_.SetDealGlow(StakeCoveredWithTicker());
}

void GameCore::SetBet(int bet) {
    round_.betNumber = bet;
    PrefKeys::betNumber.Set(bet);
}

std::function<void()> GameCore::CashRefresh() {
    return [this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) BetChanged();
    };
}

// --- buttons ---

void GameCore::PlayButtonSound() {
    PlayGameSound(GameRound::buttonSoundID);
}

// --- bet and denomination ---

void GameCore::Bet1ButtonPressed() {
    PlayButtonSound();
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    SetBet(round_.betNumber >= 5 ? 1 : round_.betNumber + 1);
    BetChanged();
}

void GameCore::Bet5ButtonPressed() {
    PlayButtonSound();
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    SetBet(5);
    ShowBet5Effect();
}

void GameCore::ChangeBetTo(int betNum) {
    // The paytable's bet rows, like the screen's buttons, do nothing before the start.
    if (!ready_) return;
    PlayButtonSound();
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    if (betNum < 1 || betNum > 5) {
        Log::Error("GameCore.ChangeBetTo: a bet is 1 to 5 credits, not " + std::to_string(betNum));
        return;
    }
    SetBet(betNum);
    BetChanged();
    if (betNum == 5) Deal();
}

void GameCore::CreditsButtonPressed() {
    PlayButtonSound();
    InstantGetCoinsFromTicker();
    // A win's DOUBLE stays on offer while the player only looks at the coin values; it goes
    // when another value is chosen (ChangeCoinsPerBet).
    bets_.ShowDenominations(GameRound::coins);
}

void GameCore::ChangeCoinsPerBet(std::int64_t amount) {
    // The denomination popup's choice, like the screen's buttons, does nothing before the start.
    if (!ready_) return;
    if (amount < 1 || amount > std::numeric_limits<std::int32_t>::max()) {
        // The store keeps the denomination as a 32-bit number of coins.
        Log::Error("GameCore.ChangeCoinsPerBet: no denomination of " + std::to_string(amount) +
                   " coins");
        return;
    }
    if (amount != GameRound::coinsPerBet && buttons_.DoubleUpOffered()) {
        // The win on offer was made in credits of the old value; doubled in credits of the
        // new one its remainder would be lost, so it is banked as it is.
        buttons_.WithdrawDoubleUp();
    }
    GameRound::coinsPerBet = amount;
    PrefKeys::coinsPerBet.Set(static_cast<std::int32_t>(amount));
    BetChanged();
}

void GameCore::AcceptAffordableBet(int bet, std::int64_t coinValue) {
    if (round_.hasDealed || bet < 1 || bet > 5) return;
    if (coinValue != GameRound::coinsPerBet) ChangeCoinsPerBet(coinValue);
    SetBet(bet);
    BetChanged();
}

void GameCore::ShowNoCreditsPopup() {
    bets_.ShowNoCredits(round_, CashRefresh(),
                        [this, alive = std::weak_ptr<int>(alive_)](int bet, std::int64_t value) {
                            if (!alive.expired()) AcceptAffordableBet(bet, value);
                        });
}

void GameCore::ShowBet5Effect() {
    const float delays[5] = {0.0f, 0.14f, 0.28f, 0.42f, 0.56f};
    for (int id = 1; id <= 5; ++id) StartRoutine(ShowRedBGWithDelay(id, delays[id - 1]));
    StartRoutine(DealWithDelay(0.7f));
}

Routine GameCore::ShowRedBGWithDelay(int id, float delay) {
    buttons_.DisableAll();
    buttons_.SetDealGlow(false);
    co_await Wait(delay);
    PlayGameSound(id == 5 ? "bet5_2" : "bet5_1");
    bets_.LightBet(id);
}

Routine GameCore::DealWithDelay(float delay) {
    co_await Wait(delay);
    BetChanged();
    Deal();
}

// --- navigation ---

void GameCore::MenuButtonPressed() {
    PlayButtonSound();
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    PrefKeys::fromGameScreen.Set(1);
    Engine::Get().LoadScreen("modeSelection");
}

void GameCore::OptionsButtonPressed() {
    PlayButtonSound();
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    ShowGamePopup(*optionsPopup, CashRefresh());
}

void GameCore::BuyCoinsButtonPressed() {
    PlayButtonSound();
    GameServices::Get().ReportEvent(AnalyticsEventCatalogue::ADD_COINS_BUTTON_GAMEPLAY_PAGE);
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    ShowGamePopup(*shopPopup, CashRefresh());
}

void GameCore::ShowAd() {
    if (PrefKeys::IsAmbientOn.Get() == 1) {
        if (SoundManager* sound = SoundManager::instance())
            sound->ChangeVolumeSound(SoundManager::AMBIENT, 0.0f);
    }
    interstitialSubscribed_ = true;
    GameServices::Get().ShowInterstitial([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) {
            OnInterstitialAdClosed();
        } else {
            // The screen went while the ad was up: the music still comes back with the close.
            SetAmbientForAd(1.0f);
        }
    });
}

void GameCore::OnInterstitialAdClosed() {
    if (!interstitialSubscribed_) return;
    if (PrefKeys::IsAmbientOn.Get() == 1) {
        if (SoundManager* sound = SoundManager::instance())
            sound->ChangeVolumeSound(SoundManager::AMBIENT, 1.0f);
    }
    interstitialSubscribed_ = false;
}

// --- the round ---

void GameCore::DealButtonPressed() {
    PlayButtonSound();
    round_.debugHand = false;
    bets_.HideDenominations();
    InstantGetCoinsFromTicker();
    if (round_.hasDealed) {
        // The coach may hold the draw back with its warning; DRAW ANYWAY draws then.
        if (coach_ != nullptr && coach_->HoldsTheDraw()) return;
        Draw();
    } else {
        Deal();
    }
}

void GameCore::Deal() {
    Paytable& paytable = GameRound::EnsurePaytable();
    // A drill hand is practice: no stake, no payout, no record of a round in play.
    drillRound_ = coach_ != nullptr && coach_->DrillDealing();
    if (!drillRound_ && !round_.CanAffordStake()) {
        ShowNoCreditsPopup();
        buttons_.EnableAll();
        // Nothing to deal until the bet fits: DEAL does not glow.
        buttons_.SetDealGlow(false);
        return;
    }
    if (!drillRound_) GameServices::Get().ReportEvent(paytable.dealTrackingID);
    ClearTableForDeal();

    if (drillRound_) {
        const std::array<Card, 5> drill = coach_->NextDrillDeal();
        for (auto it = drill.rbegin(); it != drill.rend(); ++it) round_.PutCardOnTopOfDeck(*it);
        round_.debugHand = true;
    }
    if (!round_.debugHand) round_.ShuffleDeck();
    round_.DealCards();
    ShowDealtHand({}, true);

    if (round_.debugHand) round_.ShuffleDeck();
    round_.debugHand = false;
    // The stake is taken now that its cards are known, in the same frame: the store gets the
    // stake and the round it pays for (the cards and the pile the draw takes from) in one
    // write, so that no crash can leave a stake without its cards.
    if (!drillRound_) ReduceCoins(round_.Stake(), round_.DealtRound());
}

void GameCore::ShowDealtHand(const std::array<int, 5>& holds, bool holdable) {
    if (coach_ != nullptr) coach_->OnDeal(round_.hand, round_.betNumber, drillRound_);
    uiPaytable->FadeAllIn();
    if (PrefKeys::TrainerActive.Get() == 1) trainer_.StartSearch();

    for (std::size_t i = 0; i < uiCards.size(); ++i) {
        UICard& view = *uiCards[i];
        view.Reset();
        view.Flip(round_.hand[i].suit, round_.hand[i].value,
                  round_.gameSpeed * static_cast<float>(i + 1));
        if (holds[i] == 1) view.SetHeld(true);
        view.isHoldable = holdable;
    }

    buttons_.SetDealGlow(false);
    StartRoutine(DealDone(round_.gameSpeed * 5.0f));
}

Routine GameCore::DealDone(float delay) {
    co_await Wait(delay);
    TableButtons::SetInteractable(buttons_.Deal(), true);
    buttons_.SetDealText("DRAW");
    CheckCombination(false);
    round_.numberOfWildCardsInStarthand = round_.Detector().currNumberOfWildCards();
    if (coach_ != nullptr) coach_->OnDrawOffered();
    if (resumeDraw_) {
        resumeDraw_ = false;
        Draw();
    }
}

void GameCore::CardHoldChanged() {
    // A drill hand is not a round in play: nothing of it is stored.
    if (!round_.hasDealed || drillRound_) return;
    std::array<int, 5> holds{};
    for (std::size_t i = 0; i < uiCards.size(); ++i) holds[i] = uiCards[i]->IsHolded() ? 1 : 0;
    round_.RecordHolds(holds);
}

void GameCore::Draw() {
    buttons_.DisableAll();
    round_.playerCardsHolded = {};
    for (std::size_t i = 0; i < uiCards.size(); ++i) {
        UICard& view = *uiCards[i];
        view.isHoldable = false;
        if (view.IsHolded()) {
            round_.playerCardsHolded[i] = 1;
        } else {
            round_.playerCardsHolded[i] = 0;
            round_.disposeStack.push_back(round_.hand[i]);
            round_.hand[i] = vp::Card{};
        }
    }
    // The holds are final: a round cut off from here on draws them.
    if (!drillRound_) round_.RecordDraw(round_.playerCardsHolded);
    if (coach_ != nullptr) coach_->OnDraw(round_.playerCardsHolded);
    int k = 0;
    for (std::size_t i = 0; i < round_.hand.size(); ++i) {
        if (round_.hand[i].value != Value::Nothing) continue;
        round_.hand[i] = round_.DrawTopCardFromDeck();
        ++k;
        uiCards[i]->Flip(round_.hand[i].suit, round_.hand[i].value,
                         round_.gameSpeed * static_cast<float>(k));
    }
    StartRoutine(DrawDone(round_.gameSpeed * static_cast<float>(k)));
}

Routine GameCore::DrawDone(float delay) {
    co_await Wait(delay);
    round_.hasDealed = false;
    buttons_.EnableAll();
    buttons_.SetDealText("DEAL");
    buttons_.SetDealGlow(true);
    // A drill hand is shown as a pat hand is, without a payout.
    CheckCombination(!drillRound_);
    if (drillRound_ && round_.currentCombination != nullptr &&
        round_.currentCombination->combinationName == CardCombination::NONE)
        statusText->SetText("GAME OVER");
    RefreshDealGlow();
    round_.tempPlayerHand = round_.hand;
    round_.ReturnCardsUnderDeck();
    if (round_.isHighestHand) {
        uiMessage->Show("MEGA JACKPOT!!!");
    } else {
        StartShowMessage(3.0f);
    }
    if (PrefKeys::TrainerActive.Get() == 1 && !round_.isWaitingForTrainer) trainer_.ShowFeedback();
    if (coach_ != nullptr) coach_->OnPaid();
    if (!drillRound_) GameRound::CountPlay();
}

void GameCore::CheckCombination(bool winChash) {
    const HandResult result = round_.EvaluateHand(winChash);
    uiPaytable->HideHighlight();
    if (result.paying) {
        uiPaytable->HighlightRow(std::string(result.combination->ClassName()));
        statusText->SetText(result.combination->combinationName);
        if (!winChash) {
            PlayGameSound(result.sound);
            return;
        }
        buttons_.OfferDoubleUp();
        TableButtons::SetInteractable(buttons_.DoubleUp(), true);
        BetChanged();  // the payout is recorded; the WIN text starts counting
        if (result.rateUs) ShowGamePopup(*rateUsPopup, {});
        PlayGameSound(result.sound);
        return;
    }
    if (winChash) statusText->SetText("GAME OVER");
}

void GameCore::StartShowMessage(float delay) {
    showMessage.Stop();
    showMessage = StartRoutine(ShowMessageWithDelay(delay));
}

void GameCore::StopMessage() {
    showMessage.Stop();
    uiMessage->Hide();
}

Routine GameCore::ShowMessageWithDelay(float delay) {
    co_await Wait(delay);
    uiMessage->Show();
}

void GameCore::DebugDeal(vp::Card card1, vp::Card card2, vp::Card card3, vp::Card card4,
                         vp::Card card5) {
    Log::Info("DebugDeal");
    // The debug popup's deal, like the screen's buttons, does nothing before the start.
    if (!ready_) return;
    if (round_.hasDealed || !buttons_.Deal().Interactable()) {
        // A hand or a double-up is on the table; a deal now would lose its cards.
        Log::Warning("DebugDeal: a hand is being played; deal it first");
        return;
    }
    const std::array<vp::Card, 5> chosen{card1, card2, card3, card4, card5};
    for (std::size_t i = 0; i < chosen.size(); ++i)
        for (std::size_t j = i + 1; j < chosen.size(); ++j)
            if (SameCard(chosen[i], chosen[j]))
                Log::Warning("DebugDeal: the same card twice; the pile deals what it has");
    // Each goes to the top in turn, the last first, so that card1 ends up on top.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) round_.PutCardOnTopOfDeck(*it);
    round_.debugHand = true;
    Deal();
    round_.debugHand = false;  // also when the deal was refused
}

void GameCore::ResumeInterruptedRound() {
    const std::string variant = GameRound::EnsurePaytable().RecordName();
    auto& resumable = GameRound::ResumableRound;
    if (resumable && resumable->variant != variant) GameRound::SetRoundAside();
    if (!resumable) resumable = GameRound::TakeWaitingRound(variant);
    if (!resumable) return;
    const RoundRecord round = std::move(*resumable);
    resumable.reset();
    round_.roundRecord = round;
    if (round.kind == RoundRecord::Kind::DoubleUp) {
        ResumeDoubleUp(round);
    } else {
        ResumeDeal(round);
    }
}

void GameCore::RestoreDenomination(std::int64_t amount) {
    if (amount == GameRound::coinsPerBet) return;
    // The round is paid at the coin value it was staked at.
    GameRound::coinsPerBet = amount;
    PrefKeys::coinsPerBet.Set(static_cast<std::int32_t>(amount));
}

void GameCore::ClearTableForDeal() {
    HideTrainerPanel();
    round_.justWonCoins = 0;
    StopMessage();
    statusText->SetText("");
    bets_.ClearWin();
    buttons_.WithdrawDoubleUp();
    uiPaytable->HideHighlight();
    round_.hasDealed = true;
    buttons_.DisableAll();
}

void GameCore::ResumeDeal(const RoundRecord& round) {
    Log::Info("The interrupted deal is back on the table: " + HandToText(round.cards) +
              (round.drawn ? ", drawn" : ""));
    RestoreDenomination(round.coinsPerBet);
    SetBet(round.bet);
    ClearTableForDeal();
    BetChanged();

    round_.hand = round.cards;
    round_.dealHand = round_.hand;
    if (!round.pile.empty()) {
        round_.deck = round.pile;
    } else {
        // A record of the first format kept no pile: the cards still to come are shuffled
        // now, and kept from here on.
        round_.RefillDeck(*GameRound::EnsurePaytable().deck);
        round_.RemoveFromDeck(round_.hand);
        round_.ShuffleDeck();
        round_.roundRecord.pile = round_.deck;
        PrefKeys::roundInPlay.Set(round_.roundRecord.ToText());
    }
    ShowDealtHand(round.holds, !round.drawn);
    resumeDraw_ = round.drawn;
}

void GameCore::ResumeDoubleUp(const RoundRecord& round) {
    Log::Info("The interrupted double-up is back on the table: " + HandToText(round.cards));
    RestoreDenomination(round.coinsPerBet);
    SetBet(round.bet);
    round_.justWonCoins = round.stake;
    round_.justWonCredits = 0;
    round_.doubleUpCounter = round.doubleUpCounter;
    HideTrainerPanel();
    uiPaytable->FadeAllIn();

    StopMessage();
    buttons_.DisableAll();
    buttons_.OfferDoubleUp();
    BetChanged();
    bets_.ClearWin();

    doubleUp_.ClearCards();
    round_.RefillDeck(round_.doubleUpDeck);
    round_.hand = round.cards;
    round_.RemoveFromDeck(round_.hand);
    doubleUp_.ShowCards(round_.hand);
}

// --- the strategy trainer ---

void GameCore::HideTrainerPanel() {
    // The coach's panel goes with the trainer's.
    if (coach_ != nullptr) coach_->Hide();
    trainer_.HidePanel();
}

void GameCore::ShowTrainerCards() {
    // The trainer's panel, like the screen's buttons, does nothing before the start.
    if (ready_) trainer_.ShowCards();
}

void GameCore::HideTrainerCards() {
    if (ready_) trainer_.HideCards();
}

bool GameCore::HasTrainerResultForDeal() const {
    return trainer_.HasResultForDeal();
}

const TrainerResult& GameCore::TrainerSearchResult() const {
    return trainer_.Result();
}

// --- once per frame ---

void GameCore::Update() {
    // A screen whose start failed (its error is logged) stays inert rather than acting on
    // parts it does not have.
    if (!ready_) return;
    if (round_.justWonCredits >= 1) {
        const GameRound::TickerStep step = round_.StepCoinTicker(Time::DeltaTime());
        if (step.replayLoopSound) PlayGameSound("win7_loop");
        if (step.creditMoved) BetChanged();
    }
    StepCoinGift();
    StepBackKey();
}

void GameCore::StepCoinGift() {
    const auto remaining = GameServices::Get().CoinGiftRemainingSeconds();
    if (!remaining) return;
    if (*remaining != 0) {
        round_.bonusPopupShown = false;
    } else if (!round_.bonusPopupShown) {
        round_.bonusPopupShown = true;
        ShowGamePopup(*bonusPopup, CashRefresh());
    }
}

bool GameCore::AnyBlockingPopupVisible() const {
    if (bets_.PopupOpen()) return true;
    for (const Element* popup :
         {optionsPopup.get(), shopPopup.get(), bonusPopup.get(), &debugPopup->element()})
        if (popup->ActiveSelf()) return true;
    // The statistics and the hand history close on the back key themselves.
    for (const char* name : {"StatsPopup", "HistoryPopup"}) {
        if (const Element* popup = element().FindInScreen(name); popup && popup->ActiveSelf())
            return true;
    }
    // The strategy chart is optional: a table without it has nothing more to check.
    const Element* chart = element().FindInScreen("StrategyPopup");
    return chart != nullptr && chart->ActiveSelf();
}

void GameCore::StepBackKey() {
    if (!Input::GetBackKey()) {
        round_.androidBackButtonReleased = true;
        return;
    }
    if (!buttons_.Menu().Interactable()) {
        // A press made while a hand runs does nothing, even once the buttons are back.
        round_.androidBackButtonReleased = false;
        return;
    }
    if (round_.androidBackButtonReleased && !AnyBlockingPopupVisible()) MenuButtonPressed();
    round_.androidBackButtonReleased = false;
}

}  // namespace vp
