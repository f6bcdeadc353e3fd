// `vpoker autoplay`: plays rounds headlessly through the real game screen, pressing its buttons
// and touching its cards, and checks that the bankroll balances to the coin.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "Halyard/PrefKeys.h"
#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "app/GameRun.h"
#include "app/HoldStrategy.h"
#include "app/OptionChecks.h"
#include "backends/headless/HeadlessDriver.h"
#include "base/PrintableText.h"
#include "cards/HandDetector.h"
#include "coach/CoachOptions.h"
#include "coach/CoachVerdict.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/GameCore.h"
#include "game/GamePopup.h"
#include "game/GameServices.h"
#include "game/Money.h"
#include "table/UICard.h"

namespace vp {

namespace {

struct AutoplayOptions {
    std::string variant;
    std::string paytableFile;
    long long hands = 0;
    int bet = 1;
    std::optional<long long> denomination;
    std::optional<long long> coins;
    std::string hold = "none";
    std::optional<bool> trainer;     // --trainer on|off; none: as the store has it
    std::optional<CoachMode> coach;  // --coach on|after|warn|off; none: as the store has it
    int doubles = 0;                 // --double N: double-ups taken after each win
    bool json = false;
    CommonOptions common;
};

const char* CoachModeName(CoachMode mode) {
    switch (mode) {
        case CoachMode::AfterTheDraw:
            return "after";
        case CoachMode::WarnBeforeTheDraw:
            return "warn";
        case CoachMode::Off:
            break;
    }
    return "off";
}

struct Summary {
    std::string variant;
    long long hands = 0;
    std::int64_t staked = 0;
    std::int64_t paid = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::map<std::string, long long> combinations;
    // The trainer's feedback as the panel showed it after each draw.
    bool trainerOn = false;
    long long feedback = 0;
    long long optimal = 0;
    long long notOptimal = 0;
    long long trainerSearches = 0;  // deals whose trainer search finished
    long long doubleUps = 0;        // double-ups played, each with its stake and payout
    // The exact coach's verdicts, one per draw while it is on.
    CoachMode coachMode = CoachMode::Off;
    long long coached = 0;
    long long mistakes = 0;
    double costCredits = 0.0;
    long long warnings = 0;  // draws the warning held back (DRAW ANYWAY was pressed)
    // The stake of a round (a deal or a double-up) that an earlier, interrupted run left on the
    // table and this one played out first (taken before "start"); 0 when there was none.
    std::int64_t resumedStake = 0;
    std::int64_t doubleStaked = 0;
    std::int64_t doublePaid = 0;
    // Coins of payouts that the bankroll could not take: it stays at its largest value.
    std::int64_t withheld = 0;
    // The process's peak memory (KiB) after 10^k hands, and at the end.
    std::map<long long, long> peakKiB;
    long endPeakKiB = 0;
    double seconds = 0.0;
    bool balanced = true;
    std::string stopped;   // why the run ended early; "" when all hands were played
    std::string mismatch;  // the first hand whose bankroll did not follow, for the report
};

// The popups a round can bring up on its own (the review prompt, the gift); they are closed
// as a player would, through their close buttons.
constexpr const char* kPopups[] = {"RateUsPopup", "BonusCoinsPopup", "NoCreditsPopup",
                                   "OptionsPopup", "ShopPopup"};

class Autoplayer {
  public:
    // Half a second a frame: every wait of a round (at most 0.5 s) is over by the next frame,
    // and the sums of the frame durations stay exact.
    static constexpr double kFrameSeconds = 0.5;

    Autoplayer(const AutoplayOptions& o, Summary& s, HoldStrategy& strategy, HeadlessDriver& driver)
        : o_(o),
          s_(s),
          strategy_(strategy),
          driver_(driver),
          picks_(Random::CurrentSeed() ^ 0x5eedd0b1eULL) {}

    void Run() {
        driver_.LoadScreen("game");
        Element* coreElement = driver_.Find("GameCore");
        core_ = coreElement != nullptr ? coreElement->GetComponent<GameCore>() : nullptr;
        if (core_ == nullptr) {
            s_.stopped = "the game screen did not start";
            s_.balanced = false;
            return;
        }
        s_.balanced = false;  // until the end says otherwise
        s_.variant = GameRound::CurrentPaytable->modeName;
        s_.start = GameRound::coins;
        s_.trainerOn = PrefKeys::TrainerActive.Get() == 1;
        trainerPanel_ = driver_.Find("TrainerUI");
        s_.coachMode = CoachOptions::Load().mode;
        coachListening_ = core_->coachVerdicts.Subscribe([this](const CoachVerdict& v) {
            ++s_.coached;
            if (v.Mistake()) {
                ++s_.mistakes;
                s_.costCredits += v.Cost();
            }
        });
        detector_.SetPaytable(GameRound::CurrentPaytable.get());
        expected_ = GameRound::coins;
        // What the game screen put back as it started, noted before another frame goes by: a
        // hand put back after its DRAW draws and is paid by itself within two frames, while the
        // popups below are still being closed.
        const bool resumedDeal = core_->Round().hasDealed;
        const bool resumedDoubleUp = !resumedDeal && core_->CardView(1).isDoubleUpGame;
        const std::int64_t resumedStake = resumedDeal       ? core_->Round().Stake()
                                          : resumedDoubleUp ? core_->Round().justWonCoins
                                                            : 0;
        // A gift ready at the start puts its popup over the table; the player closes it.
        driver_.Frames(1);
        ClosePopups();
        if (resumedDeal) {
            // The game screen put back a hand that an earlier run left before its payout (its
            // stake still taken): it is played out first, its stake outside the count (its
            // payout counts, also when it came while the popups were closed).
            s_.resumedStake = resumedStake;
            if (!PlayDealtHand(0, core_->Round().betNumber)) return;
        } else if (resumedDoubleUp) {
            // The same for a double-up left before the pick.
            s_.resumedStake = resumedStake;
            ++s_.doubleUps;
            DoubleUpOutcome outcome{};
            if (!PickDoubleUp(0, s_.resumedStake, outcome)) return;
        }
        // The round came back at its own coin value; the run goes on at the one asked for, as
        // the credits popup would set it.
        if (o_.denomination && GameRound::coinsPerBet != *o_.denomination)
            core_->ChangeCoinsPerBet(*o_.denomination);
        if (!SetBet()) return;

        long long nextFigure = 1000;
        for (long long hand = 0; hand < o_.hands; ++hand) {
            if (!PlayHand(hand + 1)) break;
            ++s_.hands;
            if (s_.hands == nextFigure) {
                s_.peakKiB[s_.hands] = PeakKiB();
                nextFigure *= 10;
                // Long runs say how far they are.
                if (o_.hands >= 100000)
                    std::fprintf(stderr,
                                 "vpoker autoplay: %lld hands, %s so far, peak memory %ld KiB\n",
                                 s_.hands, s_.mismatch.empty() ? "balanced" : "NOT balanced",
                                 s_.peakKiB[s_.hands]);
            }
        }
        Bank();
        s_.end = GameRound::coins;
        s_.endPeakKiB = PeakKiB();
        const bool stored = PrefKeys::coins.Get() == std::to_string(s_.end);
        // In 128 bits: at the top of the bankroll's range the sums pass the 64-bit range.
        const Wide sum =
            Wide{s_.start} - s_.staked - s_.doubleStaked + s_.paid + s_.doublePaid - s_.withheld;
        s_.balanced = !failed_ && s_.mismatch.empty() && stored && Wide{s_.end} == sum;
        if (!stored && s_.mismatch.empty())
            s_.mismatch = "the store holds " + PrefKeys::coins.Get() + " coins";
    }

  private:
    // Wide enough for any sum of 64-bit amounts this run makes.
    __extension__ typedef __int128 Wide;
    static constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();

    // The bankroll with the ticker banked, as the store holds it.
    std::int64_t Banked() const {
        const Wide banked =
            Wide{GameRound::coins} + Wide{core_->Round().justWonCredits} * GameRound::coinsPerBet;
        return banked > kTop ? kTop : static_cast<std::int64_t>(banked);
    }

    // A payout the bankroll should have taken: past its largest value the rest is withheld.
    void ExpectPaid(std::int64_t pay) {
        const Wide sum = Wide{expected_} + pay;
        if (sum > kTop) {
            s_.withheld += static_cast<std::int64_t>(sum - kTop);
            expected_ = kTop;
        } else {
            expected_ = static_cast<std::int64_t>(sum);
        }
    }

    static long PeakKiB() {
        rusage usage{};
        return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
    }

    bool Press(const std::string& path) {
        const DriverResult r = driver_.Press(path);
        if (!r) Fail("cannot press " + path + ": " + r.message);
        return r.ok;
    }

    // Something the run needed did not work: it stops and cannot count as balanced.
    void Fail(const std::string& why) {
        if (s_.stopped.empty()) s_.stopped = why;
        failed_ = true;
    }

    bool SetBet() {
        for (int i = 0; i < 5 && core_->Round().betNumber != o_.bet; ++i)
            if (!Press("Bet1Button")) return false;
        if (core_->Round().betNumber != o_.bet) {
            Fail("the bet did not reach " + std::to_string(o_.bet));
            return false;
        }
        return true;
    }

    // Moves what the ticker still holds into the bankroll, through the credits button.
    void Bank() {
        if (driver_.PressRefusal(driver_.Find("CreditsButton"), "CreditsButton").empty()) {
            Press("CreditsButton");
            Press("CreditsCloseButton");
        }
    }

    // Closes whatever popup came up by itself; true when one was open.
    bool ClosePopups() {
        bool any = false;
        // An interstitial on screen is closed as a player would close it.
        if (driver_.Find("AdOverlay") != nullptr && Press("AdOverlay/CloseButton")) {
            any = true;
            driver_.Frames(2);
        }
        for (const char* name : kPopups) {
            Element* popup = driver_.Find(name);
            if (popup == nullptr || !popup->ActiveSelf()) continue;
            any = true;
            const std::string close =
                std::string(name).substr(0, std::string(name).size() - 5) + "CloseButton";
            if (Element* button = driver_.Find(close);
                button != nullptr && driver_.PressRefusal(button, close).empty()) {
                Press(close);
            } else {
                HideGamePopup(*popup);
                driver_.Frames(1);
            }
        }
        return any;
    }

    bool PlayHand(long long number) {
        ClosePopups();
        const std::int64_t stake = core_->Round().Stake();
        // DEAL banks the ticker first, then takes the stake.
        expected_ = Banked();
        if (!Press("DealButton")) return false;
        if (!core_->Round().hasDealed) {
            ClosePopups();
            s_.stopped = "the bankroll ran out: " + std::to_string(GameRound::coins) +
                         " coins left, a hand costs " + std::to_string(stake);
            return false;
        }
        expected_ -= stake;
        s_.staked += stake;
        Check(number, "after the deal");
        return PlayDealtHand(number, o_.bet);
    }

    // From the deal on: holds, the draw, the payout, the trainer and the double-ups.
    bool PlayDealtHand(long long number, int bet) {
        // DRAW is offered half a second later (a hand put back after its DRAW draws by itself).
        for (int guard = 0; driver_.Text("DealButton/Text") != "DRAW" && core_->Round().hasDealed;
             ++guard) {
            if (guard > 10) {
                Fail("DRAW was never offered in hand " + std::to_string(number));
                return false;
            }
            driver_.Frames(1);
        }
        const bool drawing = !core_->Round().hasDealed || !driver_.Interactable("DealButton");

        std::array<Card, 5> dealt{};
        for (int i = 0; i < 5; ++i)
            dealt[i] = Card(core_->CardView(i).cardSuit, core_->CardView(i).cardValue);
        // A strategy that holds what the game's search recommends waits for it, as a player
        // reading the trainer would.
        const TrainerResult* gameSearch = nullptr;
        if (!drawing && s_.trainerOn && strategy_.WantsGameSearch()) {
            if (!AwaitTrainer(number)) return false;
            if (core_->HasTrainerResultForDeal()) gameSearch = &core_->TrainerSearchResult();
        }
        std::array<bool, 5> holds{};
        if (drawing) {
            for (int i = 0; i < 5; ++i) holds[i] = core_->CardView(i).IsHolded();
        } else {
            const auto chosen = strategy_.ChooseHolds(
                HoldSituation{dealt, *GameRound::CurrentPaytable, bet, gameSearch});
            bool fingerDown = false;
            for (int i = 0; i < 5; ++i) {
                holds[i] = chosen[i];
                // A hand put back on the table may have holds made already.
                if (holds[i] == core_->CardView(i).IsHolded()) continue;
                // One finger sliding across the cards whose hold is to change.
                const std::string card = "Card" + std::to_string(i + 1);
                if (!driver_.Touch(card)) {
                    Fail("cannot touch " + card);
                    return false;
                }
                fingerDown = true;
            }
            if (fingerDown) driver_.Release();
            if (!Press("DealButton")) return false;
        }
        // The coach's warning holds the draw back; this player draws anyway.
        if (Element* warning = driver_.Find("CoachWarningPopup");
            warning != nullptr && warning->ActiveInHierarchy()) {
            ++s_.warnings;
            if (!Press("DrawAnywayButton")) return false;
        }
        for (int guard = 0; core_->Round().hasDealed; ++guard) {
            if (guard > 10) {
                Fail("the draw was never paid in hand " + std::to_string(number));
                return false;
            }
            driver_.Frames(1);
        }

        std::array<Card, 5> final{};
        for (int i = 0; i < 5; ++i) {
            final[i] = Card(core_->CardView(i).cardSuit, core_->CardView(i).cardValue);
            if (holds[i] && !SameCard(final[i], dealt[i])) {
                Fail("a held card changed in hand " + std::to_string(number));
                return false;
            }
        }
        const CardCombination& cc = detector_.GetHandCombination(final);
        const std::int64_t pay =
            static_cast<std::int64_t>(
                GameRound::CurrentPaytable->GetCreditAmountForCombination(cc, bet)) *
            GameRound::coinsPerBet;
        ++s_.combinations[std::string(cc.ClassName())];
        s_.paid += pay;
        ExpectPaid(pay);
        if (core_->Round().justWonCoins != pay) {
            Mismatch(number, "the screen paid " + std::to_string(core_->Round().justWonCoins) +
                                 " coins for " + std::string(cc.ClassName()) + ", not " +
                                 std::to_string(pay));
        }
        if (s_.trainerOn) {
            // The feedback follows the payout, or the search's result when that comes later.
            if (!AwaitTrainer(number)) return false;
            ++s_.trainerSearches;
            CountFeedback();
        }
        if (pay > 0 && o_.doubles > 0 && !DoubleUps(number)) return false;
        return true;
    }

    // Up to --double N double-ups on the payout just made, each picking one of the four
    // face-down cards at random; a loss ends the series, and so does the screen taking the
    // double button away (after the fifth).
    bool DoubleUps(long long number) {
        for (int taken = 0; taken < o_.doubles; ++taken) {
            Element* button = driver_.Find("DoubleButton");
            if (button == nullptr || !button->ActiveInHierarchy() ||
                !driver_.PressRefusal(button, "DoubleButton").empty()) {
                return true;
            }
            // The double-up banks the ticker, then stakes the whole last payout.
            expected_ = Banked();
            const std::int64_t stake = core_->Round().justWonCoins;
            if (!Press("DoubleButton")) return false;
            expected_ -= stake;
            s_.doubleStaked += stake;
            ++s_.doubleUps;
            Check(number, "after the double-up stake");
            DoubleUpOutcome outcome{};
            if (!PickDoubleUp(number, stake, outcome)) return false;
            if (outcome == DoubleUpOutcome::Lose) return true;
        }
        return true;
    }

    // Picks one of the four face-down cards at random and waits for the double-up to end.
    bool PickDoubleUp(long long number, std::int64_t stake, DoubleUpOutcome& outcome) {
        const int pick = 1 + static_cast<int>(picks_() % 4);
        const Card dealer(core_->CardView(0).cardSuit, core_->CardView(0).cardValue);
        const Card picked(core_->CardView(pick).cardSuit, core_->CardView(pick).cardValue);
        const std::string card = "Card" + std::to_string(pick + 1);
        if (!driver_.Touch(card) || !driver_.Release()) {
            Fail("cannot pick " + card + " in the double-up of hand " + std::to_string(number));
            return false;
        }
        outcome = GameRound::CompareDoubleUp(dealer, picked);
        const std::int64_t pay = outcome == DoubleUpOutcome::Win   ? CreditsToCoins(stake, 2)
                                 : outcome == DoubleUpOutcome::Tie ? stake
                                                                   : 0;
        ExpectPaid(pay);
        s_.doublePaid += pay;
        if (outcome != DoubleUpOutcome::Lose && core_->Round().justWonCoins != pay)
            Mismatch(number, "the double-up paid " + std::to_string(core_->Round().justWonCoins) +
                                 " coins, not " + std::to_string(pay));
        // The other cards turn over and the buttons come back after 1.1 s.
        for (int guard = 0; !driver_.Interactable("DealButton"); ++guard) {
            if (guard > 10) {
                Fail("the double-up never ended in hand " + std::to_string(number));
                return false;
            }
            driver_.Frames(1);
        }
        Check(number, "after the double-up");
        return true;
    }

    // Steps frames until the search started by the deal has reported (32 frames at most).
    bool AwaitTrainer(long long number) {
        for (int guard = 0; core_->Round().isWaitingForTrainer; ++guard) {
            if (guard > 40) {
                Fail("the trainer's search never reported in hand " + std::to_string(number));
                return false;
            }
            driver_.Frames(1);
        }
        return true;
    }

    // Reads the panel the way the player sees it: the not-optimal panel, or one of the two
    // optimal ones.
    void CountFeedback() {
        if (trainerPanel_ == nullptr || !trainerPanel_->ActiveInHierarchy()) return;
        const auto shown = [this](const char* name) {
            const Element* e = trainerPanel_->Find(name);
            return e != nullptr && e->ActiveInHierarchy();
        };
        if (shown("NotOptimal")) {
            ++s_.feedback;
            ++s_.notOptimal;
        } else if (shown("Optimal1") || shown("Optimal2")) {
            ++s_.feedback;
            ++s_.optimal;
        }
    }

    // The bankroll with the ticker banked must be what the hands so far add up to.
    void Check(long long number, const char* when) {
        const std::int64_t banked = Banked();
        if (banked != expected_)
            Mismatch(number, std::string(when) + " the bankroll is " + std::to_string(banked) +
                                 ", expected " + std::to_string(expected_));
    }

    void Mismatch(long long number, const std::string& what) {
        if (s_.mismatch.empty()) s_.mismatch = "hand " + std::to_string(number) + ": " + what;
    }

    const AutoplayOptions& o_;
    Summary& s_;
    HoldStrategy& strategy_;
    HeadlessDriver& driver_;
    GameCore* core_ = nullptr;
    Element* trainerPanel_ = nullptr;
    std::shared_ptr<void> coachListening_;
    HandDetector detector_;
    std::int64_t expected_ = 0;
    bool failed_ = false;
    std::mt19937_64 picks_;
};

nlohmann::json ToJson(const Summary& s) {
    nlohmann::json combinations = nlohmann::json::object();
    for (const auto& [name, count] : s.combinations) combinations[name] = count;
    nlohmann::json out{{"variant", s.variant},
                       {"hands", s.hands},
                       {"staked", s.staked},
                       {"paid", s.paid},
                       {"start", s.start},
                       {"end", s.end},
                       {"combinations", combinations},
                       {"trainer",
                        {{"on", s.trainerOn},
                         {"feedback", s.feedback},
                         {"optimal", s.optimal},
                         {"notOptimal", s.notOptimal}}},
                       {"coach",
                        {{"mode", CoachModeName(s.coachMode)},
                         {"hands", s.coached},
                         {"mistakes", s.mistakes},
                         {"costCredits", s.costCredits},
                         {"warnings", s.warnings}}},
                       {"resumedStake", s.resumedStake},
                       {"trainerSearches", s.trainerSearches},
                       {"doubleUps", s.doubleUps},
                       {"doubleStaked", s.doubleStaked},
                       {"doublePaid", s.doublePaid},
                       {"withheld", s.withheld},
                       {"seconds", s.seconds},
                       {"balanced", s.balanced}};
    nlohmann::json memory = nlohmann::json::object();
    for (const auto& [hands, kib] : s.peakKiB) memory[std::to_string(hands)] = kib;
    memory["end"] = s.endPeakKiB;
    out["peakMemoryKiB"] = memory;
    if (!s.stopped.empty()) out["stopped"] = s.stopped;
    if (!s.mismatch.empty()) out["mismatch"] = s.mismatch;
    return out;
}

std::string ToText(const Summary& s) {
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "%s: %lld hands in %.2f s\n", s.variant.c_str(), s.hands,
                  s.seconds);
    out += line;
    std::snprintf(line, sizeof line, "start %lld, staked %lld, paid %lld, end %lld coins: %s\n",
                  static_cast<long long>(s.start), static_cast<long long>(s.staked),
                  static_cast<long long>(s.paid), static_cast<long long>(s.end),
                  s.balanced ? "balanced" : "DOES NOT BALANCE");
    out += line;
    for (const auto& [name, count] : s.combinations) {
        std::snprintf(line, sizeof line, "  %-28s %lld\n", name.c_str(), count);
        out += line;
    }
    if (s.trainerOn) {
        std::snprintf(
            line, sizeof line,
            "trainer: feedback after %lld of %lld draws, %lld optimal, %lld not optimal\n",
            s.feedback, s.hands, s.optimal, s.notOptimal);
        out += line;
    }
    if (s.coachMode != CoachMode::Off) {
        std::snprintf(line, sizeof line,
                      "coach (%s): %lld hands, %lld mistakes costing %.6f credits, %lld "
                      "warnings\n",
                      CoachModeName(s.coachMode), s.coached, s.mistakes, s.costCredits, s.warnings);
        out += line;
    }
    if (s.doubleUps > 0) {
        std::snprintf(line, sizeof line, "double-ups %lld: staked %lld, paid %lld coins\n",
                      s.doubleUps, static_cast<long long>(s.doubleStaked),
                      static_cast<long long>(s.doublePaid));
        out += line;
    }
    if (s.withheld > 0) {
        std::snprintf(line, sizeof line,
                      "withheld: %lld coins of payouts, past the largest bankroll (%lld coins)\n",
                      static_cast<long long>(s.withheld),
                      static_cast<long long>(std::numeric_limits<std::int64_t>::max()));
        out += line;
    }
    if (s.trainerSearches > 0) {
        std::snprintf(line, sizeof line, "trainer searches finished: %lld\n", s.trainerSearches);
        out += line;
    }
    std::string memory;
    for (const auto& [hands, kib] : s.peakKiB)
        memory += " " + std::to_string(kib) + " KiB after " + std::to_string(hands) + " hands,";
    out += "peak memory:" + memory + " " + std::to_string(s.endPeakKiB) + " KiB at the end\n";
    if (!s.stopped.empty()) out += "stopped: " + s.stopped + "\n";
    if (!s.mismatch.empty()) out += "mismatch: " + s.mismatch + "\n";
    return out;
}

int Run(const AutoplayOptions& o) {
    if (o.variant.empty() == o.paytableFile.empty()) {
        std::fprintf(stderr, "vpoker autoplay: give --variant NAME or --paytable FILE\n");
        return 2;
    }
    std::unique_ptr<Paytable> paytable = o.paytableFile.empty()
                                             ? ChosenVariant("autoplay", o.variant)
                                             : ChosenPaytableFile("autoplay", o.paytableFile);
    if (!paytable) return 2;
    auto strategy = HoldStrategies::Create(o.hold);
    if (!strategy) {
        std::string names;
        for (const auto* e : HoldStrategies::All()) names += (names.empty() ? "" : ", ") + e->name;
        std::fprintf(stderr, "vpoker autoplay: no hold strategy \"%s\" (there are: %s)\n",
                     PrintableText(o.hold, 40).c_str(), names.c_str());
        return 2;
    }

    Log::SetConsoleLevel(LogLevel::Warning);
    GameRun game("autoplay", o.common, DefaultDataDir::Fresh, std::move(paytable));
    if (!game.Started()) return 1;
    // A fresh directory goes away with the run, and so would its store: keep that store in
    // memory, where every write still lands at once but no disk sync is waited for.
    if (game.OnFreshDirectory()) Preferences::OpenInMemory();
    // A given directory's store is not made to wait for the disk either: no player sees these
    // hands, so a power cut may take the last of them back (whole: the bankroll, its round and
    // its history together), and a kill of the run takes nothing back.
    Preferences::Store().SetDurabilityLimit(PreferenceStore::Durability::System);
    if (o.coins) PrefKeys::coins.Set(std::to_string(*o.coins));
    if (o.denomination) PrefKeys::coinsPerBet.Set(static_cast<std::int32_t>(*o.denomination));
    // The options popup's switch, stored where the game reads it at every deal.
    if (o.trainer) PrefKeys::TrainerActive.Set(*o.trainer ? 1 : 0);
    if (o.coach) {
        CoachOptions coach = CoachOptions::Load();
        coach.mode = *o.coach;
        coach.Save();
    }
    // The hands alone move the bankroll: no coin gift, no advertisements.
    GameServices::Set(GameServices::Quiet());

    Summary summary;
    const auto began = std::chrono::steady_clock::now();
    {
        Autoplayer player(o, summary, *strategy, game.StartHeadless(Autoplayer::kFrameSeconds));
        player.Run();
    }
    game.End();
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Preferences::Close();

    if (o.json) {
        std::printf("%s\n", ToJson(summary).dump().c_str());
    } else {
        std::fputs(ToText(summary).c_str(), stdout);
    }
    if (!summary.stopped.empty() && summary.balanced)
        std::fprintf(stderr, "vpoker autoplay: stopped after %lld hands: %s\n", summary.hands,
                     summary.stopped.c_str());
    return summary.balanced ? 0 : 1;
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<AutoplayOptions>();
    auto* cmd = app.add_subcommand(
        "autoplay", "Play hands headlessly through the game screen and check the bankroll");
    cmd->add_option("--variant", o->variant, "Variant by mode name or class name");
    cmd->add_option("--paytable", o->paytableFile,
                    "Play the paytable of this file instead (the vpoker analyze --paytable "
                    "format)")
        ->type_name("FILE");
    cmd->add_option("--hands", o->hands, "Rounds to play")->required()->check(WholeNumberIn(0));
    cmd->add_option("--bet", o->bet, "Credits bet per hand")->check(CLI::Range(1, 5));
    cmd->add_option_function<long long>(
           "--denomination", [o](const long long& v) { o->denomination = v; },
           "Coins per credit (default: what the store holds, 5 on a fresh one)")
        ->type_name("COINS")
        ->check(WholeNumberIn(1, std::numeric_limits<std::int32_t>::max()));
    cmd->add_option_function<long long>(
           "--coins", [o](const long long& v) { o->coins = v; },
           "Starting bankroll in coins (default: what the store holds, 2000 on a fresh one)")
        ->type_name("START")
        ->check(WholeNumberIn(0));
    std::string holds;
    for (const auto* e : HoldStrategies::All())
        holds += (holds.empty() ? "" : "; ") + e->name + ": " + e->description;
    cmd->add_option("--hold", o->hold, "Hold strategy (default none). " + holds)->type_name("NAME");
    cmd->add_option_function<std::string>(
           "--trainer", [o](const std::string& v) { o->trainer = v == "on"; },
           "The strategy trainer's search and feedback on every deal, as the options switch "
           "sets it (default: what the store holds, off on a fresh one)")
        ->type_name("on|off")
        ->check(CLI::IsMember({"on", "off"}).description(""));
    cmd->add_option_function<std::string>(
           "--coach",
           [o](const std::string& v) {
               o->coach = v == "warn"                 ? CoachMode::WarnBeforeTheDraw
                          : v == "on" || v == "after" ? CoachMode::AfterTheDraw
                                                      : CoachMode::Off;
           },
           "The exact coach on every deal, as the options set it: on (or after) gives its "
           "verdict after each draw, warn also warns before a costly draw, which this player "
           "draws anyway (default: what the store holds, off on a fresh one)")
        ->type_name("on|after|warn|off")
        ->check(CLI::IsMember({"on", "after", "warn", "off"}).description(""));
    cmd->add_option("--double", o->doubles,
                    "Double-ups to take after every win, picking a card at random (a loss, or "
                    "the fifth, ends the series)")
        ->type_name("N")
        ->check(WholeNumberIn(0));
    cmd->add_flag("--json", o->json, "Print the summary as one JSON object");
    AddCommonOptions(*cmd, o->common, DefaultDataDir::Fresh);
    cmd->callback([o] { CommandRegistry::SetExitStatus(Run(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(40, Setup);

}  // namespace vp
