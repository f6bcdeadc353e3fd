// `vpoker autoplay`: plays rounds headlessly through the real game screen, pressing its buttons
// and touching its cards, and checks that the bankroll balances to the coin.
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Halyard/HLYConfiguration.h"
#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "app/HoldStrategy.h"
#include "backends/headless/HeadlessDriver.h"
#include "cards/HandDetector.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "game/GameCore.h"
#include "game/GamePopup.h"
#include "game/GameServices.h"
#include "table/UICard.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

struct AutoplayOptions {
    std::string variant;
    long long hands = 0;
    int bet = 1;
    std::optional<long long> denomination;
    std::optional<long long> coins;
    std::string hold = "none";
    bool json = false;
    CommonOptions common;
};

struct Summary {
    std::string variant;
    long long hands = 0;
    std::int64_t staked = 0;
    std::int64_t paid = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::map<std::string, long long> combinations;
    double seconds = 0.0;
    bool balanced = true;
    std::string stopped;   // why the run ended early; "" when all hands were played
    std::string mismatch;  // the first hand whose bankroll did not follow, for the report
};

// A fresh data directory for the run, removed afterwards.
class TempDataDir {
  public:
    TempDataDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "vpoker-autoplay-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~TempDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The popups a round can bring up on its own (the review prompt, the gift); they are closed
// as a player would, through their close buttons.
constexpr const char* kPopups[] = {"RateUsPopup", "BonusCoinsPopup", "NoCreditsPopup",
                                   "OptionsPopup", "ShopPopup"};

class Autoplayer {
  public:
    Autoplayer(const AutoplayOptions& o, Summary& s, HoldStrategy& strategy)
        : o_(o), s_(s), strategy_(strategy), driver_(kFrameSeconds) {}

    void Run() {
        // The framework starts before any service is used, as the app's first screen starts it.
        Framework::Start();
        driver_.LoadScreen("game");
        Element* coreElement = driver_.Find("GameCore");
        core_ = coreElement != nullptr ? coreElement->GetComponent<GameCore>() : nullptr;
        if (core_ == nullptr) {
            s_.stopped = "the game screen did not start";
            s_.balanced = false;
            return;
        }
        s_.balanced = false;  // until the end says otherwise
        s_.variant = GameCore::CurrentPaytable->modeName;
        s_.start = GameCore::coins;
        detector_.SetPaytable(GameCore::CurrentPaytable.get());
        // A gift ready at the start puts its popup over the table; the player closes it.
        driver_.Frames(1);
        ClosePopups();
        if (!SetBet()) return;
        expected_ = GameCore::coins;

        for (long long hand = 0; hand < o_.hands; ++hand) {
            if (!PlayHand(hand + 1)) break;
            ++s_.hands;
        }
        Bank();
        s_.end = GameCore::coins;
        const bool stored = Preferences::GetString("coins") == std::to_string(s_.end);
        s_.balanced =
            !failed_ && s_.mismatch.empty() && stored && s_.end == s_.start - s_.staked + s_.paid;
        if (!stored && s_.mismatch.empty())
            s_.mismatch = "the store holds " + Preferences::GetString("coins") + " coins";
    }

  private:
    // Half a second a frame: every wait of a round (at most 0.5 s) is over by the next frame,
    // and the sums of the frame durations stay exact.
    static constexpr double kFrameSeconds = 0.5;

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
        for (int i = 0; i < 5 && core_->betNumber != o_.bet; ++i)
            if (!Press("Bet1Button")) return false;
        if (core_->betNumber != o_.bet) {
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
        const std::int64_t stake = core_->Stake();
        // DEAL banks the ticker first, then takes the stake.
        expected_ = GameCore::coins + core_->justWonCredits * GameCore::coinsPerBet;
        if (!Press("DealButton")) return false;
        if (!core_->hasDealed) {
            ClosePopups();
            s_.stopped = "the bankroll ran out: " + std::to_string(GameCore::coins) +
                         " coins left, a hand costs " + std::to_string(stake);
            return false;
        }
        expected_ -= stake;
        s_.staked += stake;
        Check(number, "after the deal");

        // DRAW is offered half a second later.
        for (int guard = 0; driver_.Text("DealButton/Text") != "DRAW"; ++guard) {
            if (guard > 10) {
                Fail("DRAW was never offered in hand " + std::to_string(number));
                return false;
            }
            driver_.Frames(1);
        }

        std::array<Card, 5> dealt{};
        for (int i = 0; i < 5; ++i)
            dealt[i] = Card(core_->CardView(i).cardSuit, core_->CardView(i).cardValue);
        const auto holds =
            strategy_.ChooseHolds(HoldSituation{dealt, *GameCore::CurrentPaytable, o_.bet});
        bool fingerDown = false;
        for (int i = 0; i < 5; ++i) {
            if (!holds[i]) continue;
            // One finger sliding across the cards to hold.
            const std::string card = "Card" + std::to_string(i + 1);
            if (!driver_.Touch(card)) {
                Fail("cannot touch " + card);
                return false;
            }
            fingerDown = true;
        }
        if (fingerDown) driver_.Release();

        if (!Press("DealButton")) return false;
        for (int guard = 0; core_->hasDealed; ++guard) {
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
                GameCore::CurrentPaytable->GetCreditAmountForCombination(cc, o_.bet)) *
            GameCore::coinsPerBet;
        ++s_.combinations[std::string(cc.ClassName())];
        s_.paid += pay;
        expected_ += pay;
        if (core_->justWonCoins != pay) {
            Mismatch(number, "the screen paid " + std::to_string(core_->justWonCoins) +
                                 " coins for " + std::string(cc.ClassName()) + ", not " +
                                 std::to_string(pay));
        }
        return true;
    }

    // The bankroll with the ticker banked must be what the hands so far add up to.
    void Check(long long number, const char* when) {
        const std::int64_t banked = GameCore::coins + core_->justWonCredits * GameCore::coinsPerBet;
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
    HeadlessDriver driver_;
    GameCore* core_ = nullptr;
    HandDetector detector_;
    std::int64_t expected_ = 0;
    bool failed_ = false;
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
                       {"seconds", s.seconds},
                       {"balanced", s.balanced}};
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
    if (!s.stopped.empty()) out += "stopped: " + s.stopped + "\n";
    if (!s.mismatch.empty()) out += "mismatch: " + s.mismatch + "\n";
    return out;
}

int Run(AutoplayOptions o) {
    const VariantDefinition* variant = VariantCatalogue::Find(o.variant);
    if (variant == nullptr) {
        std::fprintf(stderr, "vpoker autoplay: unknown variant \"%s\" (see vpoker variants)\n",
                     o.variant.c_str());
        return 2;
    }
    auto strategy = HoldStrategies::Create(o.hold);
    if (!strategy) {
        std::string names;
        for (const auto* e : HoldStrategies::All()) names += (names.empty() ? "" : ", ") + e->name;
        std::fprintf(stderr, "vpoker autoplay: no hold strategy \"%s\" (there are: %s)\n",
                     o.hold.c_str(), names.c_str());
        return 2;
    }

    std::unique_ptr<TempDataDir> fresh;
    if (o.common.dataDir.empty()) {
        fresh = std::make_unique<TempDataDir>();
        if (fresh->Path().empty()) {
            std::fprintf(stderr, "vpoker autoplay: cannot make a temporary data directory\n");
            return 1;
        }
        o.common.dataDir = fresh->Path();
    }
    Log::SetConsoleLevel(LogLevel::Warning);
    ApplyCommonOptions(o.common);
    // A fresh directory goes away with the run, and so would its store: keep that store in
    // memory, where every write still lands at once but no disk sync is waited for.
    if (fresh) Preferences::OpenInMemory();
    if (o.coins) Preferences::SetString("coins", std::to_string(*o.coins));
    if (o.denomination)
        Preferences::SetInt("coinsPerBet", static_cast<std::int32_t>(*o.denomination));
    GameCore::CurrentPaytable = VariantCatalogue::Create(variant->className);
    // The hands alone move the bankroll: no coin gift, no advertisements.
    GameServices::Set(GameServices::Quiet());

    Summary summary;
    const auto began = std::chrono::steady_clock::now();
    {
        Autoplayer player(o, summary, *strategy);
        player.Run();
    }
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    GameCore::CurrentPaytable.reset();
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
    cmd->add_option("--variant", o->variant, "Variant by mode name or class name")->required();
    cmd->add_option("--hands", o->hands, "Rounds to play")
        ->required()
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--bet", o->bet, "Credits bet per hand")->check(CLI::Range(1, 5));
    cmd->add_option_function<long long>(
           "--denomination", [o](const long long& v) { o->denomination = v; },
           "Coins per credit (default: what the store holds, 5 on a fresh one)")
        ->type_name("COINS")
        ->check(CLI::Range(1LL, static_cast<long long>(std::numeric_limits<std::int32_t>::max())));
    cmd->add_option_function<long long>(
           "--coins", [o](const long long& v) { o->coins = v; },
           "Starting bankroll in coins (default: what the store holds, 2000 on a fresh one)")
        ->type_name("START")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--hold", o->hold, "Hold strategy: none or all")->type_name("NAME");
    cmd->add_flag("--json", o->json, "Print the summary as one JSON object");
    AddCommonOptions(*cmd, o->common);
    cmd->callback([o] { CommandRegistry::SetExitStatus(Run(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(40, Setup);

}  // namespace vp
