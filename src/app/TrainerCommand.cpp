/*
 * Adds a `trainer` subcommand that runs the hold search on one dealt hand and prints each hold's
 * sum, the recommended hold and the win figure. Run turns the options into a paytable, a hand and
 * the pile left after the deal, then drives a TrainerRun step by step until it is done. The result
 * arrives through a callback, and text and JSON output both read it from there.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/CommandRegistry.h"
#include "app/GameRun.h"
#include "app/OptionChecks.h"
#include "cards/CardText.h"
#include "engine/Random.h"
#include "trainer/TrainerRun.h"
#include "trainer/TrainerSearch.h"

namespace vp {

namespace {

struct TrainerOptions {
    std::string variant;
    int bet = 1;
    std::vector<std::string> cards;
    // Optional so that seed 0 can be told from no seed; without one the shared generator is left
    // as it is.
    std::optional<std::uint64_t> seed;
    bool json = false;
};

// One digit per card in hand order: flags 1, 0, 0, 1, 0 give "10010". A flag other than 1 prints
// as 0.
std::string PatternText(const HoldPattern& p) {
    std::string s;
    for (int flag : p) s += flag == 1 ? '1' : '0';
    return s;
}

// The shortest text that reads back as the same float, so JSON shows 0.2345 rather than the
// digits of its double widening.
std::string FloatText(float v) {
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    // to_chars writes no terminating zero, so the end of the text has to come from r.ptr.
    return std::string(buf.data(), r.ptr);
}

void Run(const TrainerOptions& o) {
    const auto paytable = ChosenVariant("trainer", o.variant);
    if (!paytable) {
        CommandRegistry::SetExitStatus(2);
        return;
    }
    std::array<Card, 5> hand{};
    std::string error;
    if (!ParseHand(o.cards, *paytable->deck, hand, error)) {
        std::fprintf(stderr, "vpoker trainer: %s\n", error.c_str());
        CommandRegistry::SetExitStatus(2);
        return;
    }

    // The pile the game would hold after dealing these five: the deck less them, in deck order.
    const std::vector<Card> pile = PileWithoutHand(*paytable->deck, hand);

    // The same run the game makes, a step at a time, only without frames in between.
    if (o.seed) Random::Seed(*o.seed);
    // Declared before the run, so it is destroyed after the run that was built with it.
    HandDetector detector;
    TrainerRun run(detector);
    TrainerResult result;
    // The callback writes into a local by reference, so result has to stay in scope while the run
    // is stepped.
    if (!run.Start(pile, hand, *paytable, o.bet,
                   [&result](const TrainerResult& r) { result = r; })) {
        CommandRegistry::SetExitStatus(2);
        return;
    }
    // The body is empty because Step does the work and returns false when there is no more to do.
    while (run.Step()) {
    }

    if (o.json) {
        nlohmann::json entries = nlohmann::json::array();
        for (const TrainerEntry& e : result.entries) {
            entries.push_back({{"pattern", PatternText(e.pattern)}, {"sum", e.sum}});
        }
        // Reading the short text back as a double lets dump print those same short digits as a
        // number, not as a string.
        const nlohmann::json out{{"entries", entries},
                                 {"recommended", PatternText(result.Recommended().pattern)},
                                 {"winPerc", std::stod(FloatText(result.winPerc))}};
        std::printf("%s\n", out.dump().c_str());
        return;
    }
    for (const TrainerEntry& e : result.entries) {
        std::printf("%s %d\n", PatternText(e.pattern).c_str(), e.sum);
    }
    std::printf("recommended %s\nwinPerc %s\n", PatternText(result.Recommended().pattern).c_str(),
                FloatText(result.winPerc).c_str());
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<TrainerOptions>();
    auto* cmd = app.add_subcommand(
        "trainer", "Run the trainer's search on one deal: 32 holds, their trimmed sums, the best");
    cmd->add_option("--variant", o->variant, "Mode name or class name, e.g. \"DEUCES WILD\"")
        ->required();
    cmd->add_option("--bet", o->bet, "Bet in credits, 1 to 5")->check(CLI::Range(1, 5));
    cmd->add_option("cards", o->cards, "Five cards such as 2c Jd 7h Js 5c (X is the joker)");
    AddSeedOption(*cmd, o->seed, "Seed the shared generator for a repeatable run");
    cmd->add_flag("--json", o->json, "Print JSON");
    cmd->callback([o] { Run(*o); });
}

}  // namespace

VP_REGISTER_COMMAND(30, Setup);

}  // namespace vp
