/*
 * Evaluates five-card hands against one variant's paytable, either one hand from the arguments or
 * one per line from standard input. Run picks the variant, gives its paytable to a single detector
 * and parses each hand against that paytable's deck; Describe or ErrorLine then makes the result
 * line. A refused hand, variant or mix of inputs sets exit status 2.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/CommandRegistry.h"
#include "app/GameRun.h"
#include "cards/CardText.h"
#include "cards/HandDetector.h"

namespace vp {

namespace {

struct HandOptions {
    std::string variant;
    std::vector<std::string> cards;
    bool readStdin = false;
    bool json = false;
};

// One result line for a parsed hand.
std::string Describe(HandDetector& detector, const Paytable& paytable,
                     const std::array<Card, 5>& hand, bool json) {
    const CardCombination& cc = detector.GetHandCombination(hand);
    // Bets count from 1 and the array from 0, so the pay for a bet of 3 credits lands in pays[2].
    std::array<int, 5> pays{};
    for (int bet = 1; bet <= 5; ++bet)
        pays[bet - 1] = paytable.GetCreditAmountForCombination(cc, bet);
    if (json) {
        return nlohmann::json{{"cards", HandToText(hand)},
                              {"combination", std::string(cc.ClassName())},
                              {"name", cc.GetName()},
                              {"pays", pays}}
            .dump();
    }
    std::string line =
        HandToText(hand) + "  " + std::string(cc.ClassName()) + "  \"" + cc.GetName() + "\"  pays";
    for (int p : pays) line += " " + std::to_string(p);
    return line;
}

std::string ErrorLine(std::string_view input, const std::string& error, bool json) {
    if (json) return nlohmann::json{{"cards", std::string(input)}, {"error", error}}.dump();
    return "error: " + error;
}

void Run(const HandOptions& o) {
    const auto paytable = ChosenVariant("hand", o.variant);
    if (!paytable) {
        CommandRegistry::SetExitStatus(2);
        return;
    }
    HandDetector detector;
    // The detector is given a plain pointer while the unique_ptr here keeps ownership. The
    // paytable is declared first, so it is destroyed after the detector.
    detector.SetPaytable(paytable.get());
    std::array<Card, 5> hand{};
    std::string error;

    if (!o.readStdin) {
        if (!ParseHand(o.cards, *paytable->deck, hand, error)) {
            std::fprintf(stderr, "vpoker hand: %s\n", error.c_str());
            CommandRegistry::SetExitStatus(2);
            return;
        }
        std::printf("%s\n", Describe(detector, *paytable, hand, o.json).c_str());
        return;
    }

    // Lets cin buffer on its own, which makes long inputs faster. Output here goes through C stdio
    // alone, so the two libraries do not mix on one stream.
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    out.reserve(1 << 16);
    bool anyBad = false;
    while (std::getline(std::cin, line)) {
        if (ParseHandLine(line, *paytable->deck, hand, error)) {
            out += Describe(detector, *paytable, hand, o.json);
        } else {
            // A bad line still gives an output line and reading goes on, so output line N answers
            // input line N. The failure is remembered for the exit status.
            out += ErrorLine(line, error, o.json);
            anyBad = true;
        }
        out += '\n';
        // Writes out once the text passes 65536 - 512 = 65024 bytes. Below that mark, a next line
        // of up to 512 bytes still fits in the space reserved above, so the string need not grow.
        if (out.size() > (1 << 16) - 512) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // Writes what the loop left under the mark; for a short input this is the whole output.
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (anyBad) CommandRegistry::SetExitStatus(2);
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<HandOptions>();
    auto* cmd = app.add_subcommand("hand", "Evaluate a five-card hand in a variant");
    cmd->add_option("--variant", o->variant, "Mode name or class name, e.g. \"JACKS OR BETTER\"")
        ->required();
    cmd->add_option("cards", o->cards, "Five cards such as 3c Jd 7h Js 5c (X is the joker)");
    cmd->add_flag("--stdin", o->readStdin, "Read one hand per line from standard input");
    cmd->add_flag("--json", o->json, "Print JSON");
    cmd->callback([o] {
        // Checked here because each option is valid alone; only the pair is refused.
        if (o->readStdin && !o->cards.empty()) {
            std::fprintf(stderr, "vpoker hand: give the cards or --stdin, not both\n");
            CommandRegistry::SetExitStatus(2);
            return;
        }
        Run(*o);
    });
}

}  // namespace

VP_REGISTER_COMMAND(21, Setup);

}  // namespace vp
