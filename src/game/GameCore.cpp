#include "game/GameCore.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "Halyard/PrefKeys.h"
#include "cards/CardText.h"
#include "cards/HandDetector.h"
#include "coach/UICoach.h"
#include "engine/Culture.h"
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
#include "game/UICreditsPopup.h"
#include "screens/ButtonTextFader.h"
#include "screens/ScreenHelpers.h"
#include "screens/UISmallPopups.h"
#include "sound/SoundManager.h"
#include "table/UICard.h"
#include "table/UIDebugPopup.h"
#include "table/UIMessage.h"
#include "table/UIPaytable.h"

namespace vp {

VP_REGISTER_COMPONENT(GameCore);

void GameCore::Awake() {
    RegisterHandler("DealButtonPressed", [this] {
        if (ready_) DealButtonPressed();
    });
    RegisterHandler("DoubleUpPressed", [this] {
        if (ready_) DoubleUpPressed();
    });
    RegisterHandler("Bet5ButtonPressed", [this] {
        if (ready_) Bet5ButtonPressed();
    });
    RegisterHandler("Bet1ButtonPressed", [this] {
        if (ready_) Bet1ButtonPressed();
    });
    RegisterHandler("CreditsButtonPressed", [this] {
        if (ready_) CreditsButtonPressed();
    });
    RegisterHandler("OptionsButtonPressed", [this] {
        if (ready_) OptionsButtonPressed();
    });
    RegisterHandler("MenuButtonPressed", [this] {
        if (ready_) MenuButtonPressed();
    });
    RegisterHandler("BuyCoinsButtonPressed", [this] {
        if (ready_) BuyCoinsButtonPressed();
    });
    RegisterHandlerWithArgument("ChangeBetTo", [this](const nlohmann::json& bet) {
        if (!ready_) return;
        if (bet.is_number_integer()) {
            ChangeBetTo(bet.get<int>());
        } else {
            Log::Error("GameCore.ChangeBetTo needs a whole number, got " + bet.dump());
        }
    });
}

void GameCore::ResolveElements() {
    dealButton = &Need("DealButton");
    doubleButton = &Need("DoubleButton");
    bet5Button = &Need("Bet5Button");
    bet1Button = &Need("Bet1Button");
    creditsButton = &Need("CreditsButton");
    optionsButton = &Need("OptionsButton");
    menuButton = &Need("MenuButton");
    buyCoinsButton = &Need("BuyCoinsButton");
    dealButtonText = &Need("DealButton/Text");
    for (std::size_t i = 0; i < uiCards.size(); ++i)
        uiCards[i] = &NeedComponentOn<UICard>(*this, "Card" + std::to_string(i + 1));
    uiPaytable = &NeedComponentOn<UIPaytable>(*this, "Paytable");
    statusText = &Need("StatusText");
    modeNameText = &Need("ModeName");
    betText = &Need("BetText");
    cashText = &Need("CashText");
    creditsText = &Need("CreditsText");
    winText = &Need("WinText");
    creditsButtonText = &Need("CreditsButton/Text");
    uiMessage = &NeedComponentOn<UIMessage>(*this, "MessageImage");
    creditsPopup = &NeedComponentOn<UICreditsPopup>(*this, "CreditsPopup");
    noCreditsPopup = &Need("NoCreditsPopup");
    optionsPopup = &Need("OptionsPopup");
    bonusPopup = &Need("BonusCoinsPopup");
    rateUsPopup = &Need("RateUsPopup");
    shopPopup = &Need("ShopPopup");
    debugPopup = &NeedComponentOn<UIDebugPopup>(*this, "DebugPopup");
    uiTrainer = &Need("TrainerUI");
    // The exact coach is optional: a table without it plays as before.
    if (Element* coach = element().FindInScreen("CoachUI")) coach_ = coach->GetComponent<UICoach>();
    for (std::size_t i = 0; i < redTableBgs.size(); ++i)
        redTableBgs[i] = &Need("redBG_" + std::to_string(i + 1));
}

void GameCore::Start() {
    LoadBankroll();
    history_ = std::make_unique<HandHistory>(Preferences::Store());
    history_->SetSessionStart(coins);
    handHistory = history_.get();
    const int storedBet = PrefKeys::betNumber.Get();
    betNumber = storedBet >= 1 && storedBet <= 5 ? storedBet : 1;
    if (storedBet != 0 && storedBet != betNumber)
        Log::Warning("The stored bet of " + std::to_string(storedBet) +
                     " credits is not a bet of 1 to 5; the game bets 1");
    Paytable& paytable = EnsurePaytable();
    paytable.Init();

    ResolveElements();
    if (coach_ != nullptr) history_->SetValueSource(coach_->MakeHandValues());

    uiPaytable->Setup(paytable);
    doubleButton->SetActive(false);
    statusText->SetText("");
    winText->SetText("");
    modeNameText->SetText(paytable.modeName);

    BetChanged();

    uiMessage->Init(paytable.modeName);
    uiMessage->Hide();
    StartShowMessage(2.0f);

    creditsPopup->Hide();
    for (Element* popup : {noCreditsPopup, optionsPopup, shopPopup, bonusPopup, rateUsPopup})
        HideGamePopup(*popup);
    debugPopup->Init(*paytable.deck);
    debugPopup->Hide();
    HideTrainerPanel();

    hand = {};
    RefillDeck(*paytable.deck);
    doubleUpDeck = StandardDeck();
    disposeStack.clear();

    dealButton->SetFlag("isBlinking", StakeCoveredWithTicker());
    androidBackButtonReleased = true;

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
    GameRound::AddCoins(amount);
    BetChanged();
}

void GameCore::ReduceCoins(std::int64_t amount) {
    GameRound::ReduceCoins(amount);
    BetChanged();
}

void GameCore::ReduceCoins(std::int64_t amount, const RoundRecord& round) {
    GameRound::ReduceCoins(amount, round);
    BetChanged();
}

void GameCore::InstantGetCoinsFromTicker() {
    GameRound::InstantGetCoinsFromTicker();
    BetChanged();
}

void GameCore::BetChanged() {
    betText->SetText("BET " + std::to_string(betNumber));
    cashText->SetText("CASH " + Culture::FormatCurrency(static_cast<double>(coins) / 100.0));
    const std::int64_t credits = coinsPerBet > 0 ? coins / coinsPerBet : 0;
    creditsText->SetText("CREDIT " + Culture::FormatNumber(credits));
    creditsButtonText->SetText(DenominationText(coinsPerBet));
    if (justWonCoins > 0 && coinsPerBet > 0)
        winText->SetText("WIN " +
                         Culture::FormatNumber(justWonCoins / coinsPerBet - justWonCredits));
    for (int i = 0; i < 5; ++i)
        redTableBgs[static_cast<std::size_t>(i)]->SetActive(i + 1 == betNumber);
    uiPaytable->SetBet(betNumber);
    RefreshDealGlow();
}

bool GameCore::StakeCoveredWithTicker() const {
    return AddToBankroll(coins, CreditsToCoins(justWonCredits, coinsPerBet)) >= Stake();
}

void GameCore::RefreshDealGlow() {
    // A round, the bet-max sweep and a double-up pick keep the button off; they set it.
    if (hasDealed || dealButton == nullptr || !dealButton->Interactable()) return;
    dealButton->SetFlag("isBlinking", StakeCoveredWithTicker());
}

void GameCore::SetBet(int bet) {
    betNumber = bet;
    PrefKeys::betNumber.Set(bet);
}

std::function<void()> GameCore::CashRefresh() {
    return [this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) BetChanged();
    };
}

// --- buttons ---

void GameCore::PlayButtonSound() {
    PlayGameSound(buttonSoundID);
}

void GameCore::HideCreditsPopup() {
    creditsPopup->Hide();
}

void GameCore::SetFaderInteractable(Element& button, bool interactable) {
    if (auto* fader = button.GetComponent<ButtonTextFader>()) {
        fader->SetInteractible(interactable);
    } else {
        button.SetInteractable(interactable);
    }
}

void GameCore::DisableAllButtons() {
    for (Element* button :
         {dealButton, doubleButton, bet5Button, bet1Button, creditsButton, menuButton})
        SetFaderInteractable(*button, false);
    optionsButton->SetInteractable(false);
    buyCoinsButton->SetInteractable(false);
    uiPaytable->DeactivateButtons();
}

void GameCore::EnableAllButtons() {
    for (Element* button :
         {dealButton, doubleButton, bet5Button, bet1Button, creditsButton, menuButton})
        SetFaderInteractable(*button, true);
    optionsButton->SetInteractable(true);
    buyCoinsButton->SetInteractable(true);
    uiPaytable->ActivateButtons();
}

// --- bet and denomination ---

void GameCore::Bet1ButtonPressed() {
    PlayButtonSound();
    HideCreditsPopup();
    InstantGetCoinsFromTicker();
    SetBet(betNumber >= 5 ? 1 : betNumber + 1);
    BetChanged();
}

void GameCore::Bet5ButtonPressed() {
    PlayButtonSound();
    HideCreditsPopup();
    InstantGetCoinsFromTicker();
    SetBet(5);
    ShowBet5Effect();
}

void GameCore::ChangeBetTo(int betNum) {
    if (!ready_) return;
    PlayButtonSound();
    HideCreditsPopup();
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
    creditsPopup->Show(coins);
}

void GameCore::ChangeCoinsPerBet(std::int64_t amount) {
    if (!ready_) return;
    if (amount < 1 || amount > std::numeric_limits<std::int32_t>::max()) {
        // The store keeps the denomination as a 32-bit number of coins.
        Log::Error("GameCore.ChangeCoinsPerBet: no denomination of " + std::to_string(amount) +
                   " coins");
        return;
    }
    if (amount != coinsPerBet && doubleButton->ActiveSelf()) {
        // The win on offer was made in credits of the old value; doubled in credits of the
        // new one its remainder would be lost, so it is banked as it is.
        doubleButton->SetActive(false);
        buyCoinsButton->SetActive(true);
    }
    coinsPerBet = amount;
    PrefKeys::coinsPerBet.Set(static_cast<std::int32_t>(amount));
    BetChanged();
}

void GameCore::AcceptAffordableBet(int bet, std::int64_t coinValue) {
    if (!ready_ || hasDealed || bet < 1 || bet > 5) return;
    if (coinValue != coinsPerBet) ChangeCoinsPerBet(coinValue);
    SetBet(bet);
    BetChanged();
}

void GameCore::ShowNoCreditsPopup() {
    auto* popup = noCreditsPopup->GetComponent<UINoCreditsPopup>();
    if (popup == nullptr) {
        ShowGamePopup(*noCreditsPopup, CashRefresh());
        return;
    }
    const std::int64_t missing = MissingCredits(coins, betNumber, coinsPerBet);
    const std::string shortfall = "NEED " + Culture::FormatNumber(missing) + " MORE " +
                                  (missing == 1 ? "CREDIT" : "CREDITS") + " FOR BET " +
                                  std::to_string(betNumber);
    const AffordableBet fit =
        LargestAffordableBet(coins, betNumber, coinsPerBet, creditsPopup->CoinValues());
    std::string offer;
    std::function<void()> take;
    if (fit.bet >= 1) {
        offer = "BET " + std::to_string(fit.bet);
        if (fit.coinsPerBet != coinsPerBet) offer += " AT " + DenominationText(fit.coinsPerBet);
        take = [this, alive = std::weak_ptr<int>(alive_), fit] {
            if (!alive.expired()) AcceptAffordableBet(fit.bet, fit.coinsPerBet);
        };
    }
    popup->ShowOffer(CashRefresh(), shortfall, offer, std::move(take));
}

void GameCore::ShowBet5Effect() {
    const float delays[5] = {0.0f, 0.14f, 0.28f, 0.42f, 0.56f};
    for (int id = 1; id <= 5; ++id) StartRoutine(ShowRedBGWithDelay(id, delays[id - 1]));
    StartRoutine(DealWithDelay(0.7f));
}

void GameCore::ShowRedBG(int id) {
    for (int i = 0; i < 5; ++i) redTableBgs[static_cast<std::size_t>(i)]->SetActive(i + 1 == id);
}

Routine GameCore::ShowRedBGWithDelay(int id, float delay) {
    DisableAllButtons();
    dealButton->SetFlag("isBlinking", false);
    co_await Wait(delay);
    PlayGameSound(id == 5 ? "bet5_2" : "bet5_1");
    ShowRedBG(id);
}

Routine GameCore::DealWithDelay(float delay) {
    co_await Wait(delay);
    BetChanged();
    Deal();
}

// --- navigation ---

void GameCore::MenuButtonPressed() {
    PlayButtonSound();
    HideCreditsPopup();
    InstantGetCoinsFromTicker();
    PrefKeys::fromGameScreen.Set(1);
    Engine::Get().LoadScreen("modeSelection");
}

void GameCore::OptionsButtonPressed() {
    PlayButtonSound();
    HideCreditsPopup();
    InstantGetCoinsFromTicker();
    ShowGamePopup(*optionsPopup, CashRefresh());
}

void GameCore::BuyCoinsButtonPressed() {
    PlayButtonSound();
    GameServices::Get().ReportEvent(AnalyticsEventCatalogue::ADD_COINS_BUTTON_GAMEPLAY_PAGE);
    HideCreditsPopup();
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
    debugHand = false;
    HideCreditsPopup();
    InstantGetCoinsFromTicker();
    if (hasDealed) {
        // The coach may hold the draw back with its warning; DRAW ANYWAY draws then.
        if (coach_ != nullptr && coach_->HoldsTheDraw()) return;
        Draw();
    } else {
        Deal();
    }
}

void GameCore::Deal() {
    Paytable& paytable = EnsurePaytable();
    // A drill hand is practice: no stake, no payout, no record of a round in play.
    drillRound_ = coach_ != nullptr && coach_->DrillDealing();
    if (!drillRound_ && !CanAffordStake()) {
        ShowNoCreditsPopup();
        EnableAllButtons();
        // Nothing to deal until the bet fits: DEAL does not glow.
        dealButton->SetFlag("isBlinking", false);
        return;
    }
    if (!drillRound_) GameServices::Get().ReportEvent(paytable.dealTrackingID);
    ClearTableForDeal();

    if (drillRound_) {
        const std::array<Card, 5> drill = coach_->NextDrillDeal();
        for (auto it = drill.rbegin(); it != drill.rend(); ++it) PutCardOnTopOfDeck(*it);
        debugHand = true;
    }
    if (!debugHand) ShuffleDeck();
    DealCards();
    ShowDealtHand({}, true);

    if (debugHand) ShuffleDeck();
    debugHand = false;
    // The stake is taken now that its cards are known, in the same frame: the store gets the
    // stake and the round it pays for (the cards and the pile the draw takes from) in one
    // write, so that no crash can leave a stake without its cards.
    if (!drillRound_) ReduceCoins(Stake(), DealtRound());
}

void GameCore::ShowDealtHand(const std::array<int, 5>& holds, bool holdable) {
    if (coach_ != nullptr) coach_->OnDeal(hand, betNumber, drillRound_);
    uiPaytable->FadeAllIn();
    if (PrefKeys::TrainerActive.Get() == 1) StartTrainerRun();

    for (std::size_t i = 0; i < uiCards.size(); ++i) {
        UICard& view = *uiCards[i];
        view.Reset();
        view.Flip(hand[i].suit, hand[i].value, gameSpeed * static_cast<float>(i + 1));
        if (holds[i] == 1) view.SetHeld(true);
        view.isHoldable = holdable;
    }

    dealButton->SetFlag("isBlinking", false);
    StartRoutine(DealDone(gameSpeed * 5.0f));
}

Routine GameCore::DealDone(float delay) {
    co_await Wait(delay);
    SetFaderInteractable(*dealButton, true);
    dealButtonText->SetText("DRAW");
    CheckCombination(false);
    numberOfWildCardsInStarthand = HandDetector::instance().currNumberOfWildCards();
    if (coach_ != nullptr) coach_->OnDrawOffered();
    if (resumeDraw_) {
        resumeDraw_ = false;
        Draw();
    }
}

void GameCore::CardHoldChanged() {
    // A drill hand is not a round in play: nothing of it is stored.
    if (!hasDealed || drillRound_) return;
    std::array<int, 5> holds{};
    for (std::size_t i = 0; i < uiCards.size(); ++i) holds[i] = uiCards[i]->IsHolded() ? 1 : 0;
    RecordHolds(holds);
}

void GameCore::Draw() {
    DisableAllButtons();
    playerCardsHolded = {};
    for (std::size_t i = 0; i < uiCards.size(); ++i) {
        UICard& view = *uiCards[i];
        view.isHoldable = false;
        if (view.IsHolded()) {
            playerCardsHolded[i] = 1;
        } else {
            playerCardsHolded[i] = 0;
            disposeStack.push_back(hand[i]);
            hand[i] = vp::Card{};
        }
    }
    // The holds are final: a round cut off from here on draws them.
    if (!drillRound_) RecordDraw(playerCardsHolded);
    if (coach_ != nullptr) coach_->OnDraw(playerCardsHolded);
    int k = 0;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i].value != Value::Nothing) continue;
        hand[i] = DrawTopCardFromDeck();
        ++k;
        uiCards[i]->Flip(hand[i].suit, hand[i].value, gameSpeed * static_cast<float>(k));
    }
    StartRoutine(DrawDone(gameSpeed * static_cast<float>(k)));
}

Routine GameCore::DrawDone(float delay) {
    co_await Wait(delay);
    hasDealed = false;
    EnableAllButtons();
    dealButtonText->SetText("DEAL");
    dealButton->SetFlag("isBlinking", true);
    // A drill hand is shown as a pat hand is, without a payout.
    CheckCombination(!drillRound_);
    if (drillRound_ && currentCombination != nullptr &&
        currentCombination->combinationName == CardCombination::NONE)
        statusText->SetText("GAME OVER");
    RefreshDealGlow();
    tempPlayerHand = hand;
    ReturnCardsUnderDeck();
    if (isHighestHand) {
        uiMessage->Show("MEGA JACKPOT!!!");
    } else {
        StartShowMessage(3.0f);
    }
    if (PrefKeys::TrainerActive.Get() == 1 && !isWaitingForTrainer) ShowTrainerFeedback();
    if (coach_ != nullptr) coach_->OnPaid();
    if (!drillRound_) CountPlay();
}

void GameCore::CheckCombination(bool winChash) {
    const HandResult result = EvaluateHand(winChash);
    uiPaytable->HideHighlight();
    if (result.paying) {
        uiPaytable->HighlightRow(std::string(result.combination->ClassName()));
        statusText->SetText(result.combination->combinationName);
        if (!winChash) {
            PlayGameSound(result.sound);
            return;
        }
        buyCoinsButton->SetActive(false);
        doubleButton->SetActive(true);
        SetFaderInteractable(*doubleButton, true);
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

Routine GameCore::ShowMessageWithDelay(float delay) {
    co_await Wait(delay);
    uiMessage->Show();
}

void GameCore::DebugDeal(vp::Card card1, vp::Card card2, vp::Card card3, vp::Card card4,
                         vp::Card card5) {
    Log::Info("DebugDeal");
    if (!ready_) return;
    if (hasDealed || !dealButton->Interactable()) {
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
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) PutCardOnTopOfDeck(*it);
    debugHand = true;
    Deal();
    debugHand = false;  // also when the deal was refused
}

void GameCore::ResumeInterruptedRound() {
    const std::string variant = EnsurePaytable().RecordName();
    if (ResumableRound && ResumableRound->variant != variant) SetRoundAside();
    if (!ResumableRound) ResumableRound = TakeWaitingRound(variant);
    if (!ResumableRound) return;
    const RoundRecord round = std::move(*ResumableRound);
    ResumableRound.reset();
    roundRecord = round;
    if (round.kind == RoundRecord::Kind::DoubleUp) {
        ResumeDoubleUp(round);
    } else {
        ResumeDeal(round);
    }
}

void GameCore::RestoreDenomination(std::int64_t amount) {
    if (amount == coinsPerBet) return;
    // The round is paid at the coin value it was staked at.
    coinsPerBet = amount;
    PrefKeys::coinsPerBet.Set(static_cast<std::int32_t>(amount));
}

void GameCore::ClearTableForDeal() {
    HideTrainerPanel();
    justWonCoins = 0;
    showMessage.Stop();
    uiMessage->Hide();
    statusText->SetText("");
    winText->SetText("");
    doubleButton->SetActive(false);
    buyCoinsButton->SetActive(true);
    uiPaytable->HideHighlight();
    hasDealed = true;
    DisableAllButtons();
}

void GameCore::ResumeDeal(const RoundRecord& round) {
    Log::Info("The interrupted deal is back on the table: " + HandToText(round.cards) +
              (round.drawn ? ", drawn" : ""));
    RestoreDenomination(round.coinsPerBet);
    SetBet(round.bet);
    ClearTableForDeal();
    BetChanged();

    hand = round.cards;
    dealHand = hand;
    if (!round.pile.empty()) {
        deck = round.pile;
    } else {
        // A record of the first format kept no pile: the cards still to come are shuffled
        // now, and kept from here on.
        RefillDeck(*EnsurePaytable().deck);
        RemoveFromDeck(hand);
        ShuffleDeck();
        roundRecord.pile = deck;
        PrefKeys::roundInPlay.Set(roundRecord.ToText());
    }
    ShowDealtHand(round.holds, !round.drawn);
    resumeDraw_ = round.drawn;
}

void GameCore::ResumeDoubleUp(const RoundRecord& round) {
    Log::Info("The interrupted double-up is back on the table: " + HandToText(round.cards));
    RestoreDenomination(round.coinsPerBet);
    SetBet(round.bet);
    justWonCoins = round.stake;
    justWonCredits = 0;
    doubleUpCounter = round.doubleUpCounter;
    HideTrainerPanel();
    uiPaytable->FadeAllIn();

    showMessage.Stop();
    uiMessage->Hide();
    DisableAllButtons();
    buyCoinsButton->SetActive(false);
    doubleButton->SetActive(true);
    BetChanged();
    winText->SetText("");
    statusText->SetText("SELECT HIGHER CARD");

    for (UICard* view : uiCards) {
        view->Reset();
        view->isHoldable = false;
    }
    RefillDeck(doubleUpDeck);
    hand = round.cards;
    RemoveFromDeck(hand);
    ShowDoubleUpCards();
}

// --- once per frame ---

void GameCore::Update() {
    // A screen whose start failed (its error is logged) stays inert rather than acting on
    // parts it does not have.
    if (!ready_) return;
    if (justWonCredits >= 1) {
        const TickerStep step = StepCoinTicker(Time::DeltaTime());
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
        bonusPopupShown = false;
    } else if (!bonusPopupShown) {
        bonusPopupShown = true;
        ShowGamePopup(*bonusPopup, CashRefresh());
    }
}

bool GameCore::AnyBlockingPopupVisible() const {
    const Element* popups[] = {
        &creditsPopup->element(), noCreditsPopup, optionsPopup, shopPopup, bonusPopup,
        &debugPopup->element()};
    for (const Element* popup : popups)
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
        androidBackButtonReleased = true;
        return;
    }
    if (!menuButton->Interactable()) {
        // A press made while a hand runs does nothing, even once the buttons are back.
        androidBackButtonReleased = false;
        return;
    }
    if (androidBackButtonReleased && !AnyBlockingPopupVisible()) MenuButtonPressed();
    androidBackButtonReleased = false;
}

}  // namespace vp
