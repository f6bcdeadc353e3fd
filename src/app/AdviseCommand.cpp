/*
 * Answers a command that values each way of holding a dealt hand, for one deal given as arguments
 * or for a stream with a deal on each line. Setup binds the options, and its callback enters Run,
 * which checks the input source, loads the paytable and passes both on to RunOne or RunStream.
 * Either one turns cards into deck indices, gets 32 scaled integers and lets DescribeDeal sort and
 * print them. The integers share one denominator, so dividing is left to the printing. Failures
 * set exit status 2.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "analysis/DealValuer.h"
#include "analysis/HoldAdvisor.h"
#include "analysis/HoldMasks.h"
#include "analysis/PaytableFile.h"
#include "app/CommandRegistry.h"
#include "base/PrintableText.h"
#include "cards/CardText.h"

namespace vp {

namespace {

struct AdviseOptions {
    std::string variant;
    std::string paytableFile;
    int bet = 5;
    std::vector<std::string> cards;
    bool readStdin = false;
    bool json = false;
};

// Reports and returns without ending the process, so callers write `return Fail(...)` to stop
// their own work. The message goes to stderr, which keeps stdout for results.
void Fail(const std::string& message) {
    std::fprintf(stderr, "vpoker advise: %s\n", message.c_str());
    CommandRegistry::SetExitStatus(2);
}

// The 32 holds of one deal, best first: as text (a heading line and a line per hold) or as
// one line of JSON. `seconds` < 0 leaves the time out.
std::string DescribeDeal(const Paytable& paytable, int bet, const std::array<Card, 5>& hand,
                         const std::array<std::int64_t, 32>& scaled, std::int64_t denominatorValue,
                         bool json, double seconds) {
    // Descending exact value; equal values keep the smaller mask first, as BestHold does.
    std::array<int, 32> order{};
    // The ascending start matters: the stable sort leaves equal values in this order, so if masks
    // 4 and 9 tie, 4 comes first.
    for (int m = 0; m < 32; ++m) order[static_cast<std::size_t>(m)] = m;
    // Comparing the scaled integers keeps the ranking exact. Quotients in double could round two
    // close values to the same number.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return scaled[static_cast<std::size_t>(a)] > scaled[static_cast<std::size_t>(b)];
    });
    const double denominator = static_cast<double>(denominatorValue);

    if (json) {
        nlohmann::json holds = nlohmann::json::array();
        for (int m : order) {
            const double ev =
                static_cast<double>(scaled[static_cast<std::size_t>(m)]) / denominator;
            // `ev` is in credits for the whole bet. At bet 5 an `ev` of 4 gives 0.8 per credit.
            holds.push_back({{"pattern", HoldPatternText(m)},
                             {"held", HeldText(hand, m)},
                             {"ev", ev},
                             {"evPerCredit", ev / bet}});
        }
        nlohmann::json out = {{"name", paytable.modeName},
                              {"bet", bet},
                              {"cards", HandToText(hand)},
                              {"best", HoldPatternText(order[0])},
                              {"holds", holds}};
        if (seconds >= 0) out["seconds"] = seconds;
        return out.dump() + "\n";
    }
    // The text form passes the mode name through PrintableText, while the JSON form above takes it
    // as it is and leaves escaping to dump.
    std::string text = PrintableText(paytable.modeName) + ", bet " + std::to_string(bet) + ": " +
                       HandToText(hand) + "\n";
    text += "  hold   held                    EV (credits)   per credit\n";
    for (int m : order) {
        const double ev = static_cast<double>(scaled[static_cast<std::size_t>(m)]) / denominator;
        char line[160];
        std::snprintf(line, sizeof line, "  %s  %-22s %14.9f %12.9f\n", HoldPatternText(m).c_str(),
                      HeldText(hand, m).c_str(), ev, ev / bet);
        text += line;
    }
    if (seconds >= 0) {
        char tail[80];
        std::snprintf(tail, sizeof tail, "  (%.3f s)\n", seconds);
        text += tail;
    }
    return text;
}

// One deal is answered directly: counting its own draws costs far less than the whole-deck
// tables.
void RunOne(const AdviseOptions& o, const Paytable& paytable) {
    std::array<Card, 5> hand{};
    std::string error;
    if (!ParseHand(o.cards, *paytable.deck, hand, error)) return Fail(error);
    // The clock starts after parsing and stops before printing, so the time covers building the
    // valuer and counting the draws.
    const auto start = std::chrono::steady_clock::now();
    const DealValuer valuer(paytable, o.bet);
    std::array<int, 5> indices{};
    valuer.Deck().IndicesOfCards(hand, indices);  // the parse above has checked the cards
    const std::array<std::int64_t, 32> scaled = valuer.ScaledHoldValues(indices);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fputs(
        DescribeDeal(paytable, o.bet, hand, scaled, valuer.Denominator(), o.json, seconds).c_str(),
        stdout);
}

// A deal per line. The first deals are counted directly; a longer stream builds the tables
// once and reads every later deal from them (the values are the same to the last unit).
constexpr int kDirectDeals = 256;

// Goes to stdout in the place of the answer, so results and errors stay in input order and a
// reader can match them to its lines.
std::string ErrorLine(std::string_view input, const std::string& error, bool json) {
    if (json) return nlohmann::json{{"cards", std::string(input)}, {"error", error}}.dump() + "\n";
    return "error: " + error + "\n";
}

void RunStream(const AdviseOptions& o, const Paytable& paytable) {
    // Lets cin buffer on its own, apart from C stdio, and has to come before the first read.
    // Output here goes through fwrite alone, so no C++ stream output can get out of step with it.
    std::ios::sync_with_stdio(false);
    const DealValuer valuer(paytable, o.bet);
    std::unique_ptr<HoldAdvisor> advisor;
    int valued = 0;
    bool anyBad = false;
    std::string line;
    std::string out;
    std::string error;
    std::array<Card, 5> hand{};
    std::array<int, 5> indices{};
    while (std::getline(std::cin, line)) {
        if (!ParseHandLine(line, *paytable.deck, hand, error)) {
            out += ErrorLine(line, error, o.json);
            anyBad = true;
        } else {
            // Both sources of values below take these indices, so the cards are converted once,
            // after the parse has accepted them.
            valuer.Deck().IndicesOfCards(hand, indices);
            // Bad lines are not counted. Valid deal 257 builds the advisor, and the null test
            // keeps later deals from building it again.
            if (++valued > kDirectDeals && !advisor) {
                advisor = std::make_unique<HoldAdvisor>(paytable, o.bet, 0);
            }
            const std::array<std::int64_t, 32> scaled =
                advisor ? advisor->ScaledHoldValues(indices) : valuer.ScaledHoldValues(indices);
            // The valuer's denominator also serves values read from the advisor, so the two must
            // keep the same scale. The -1 leaves the time out.
            out += DescribeDeal(paytable, o.bet, hand, scaled, valuer.Denominator(), o.json, -1);
        }
        // Through the first 256 valid deals each answer is written and flushed at once, so a
        // caller can read it before sending the next deal. Later answers gather until `out` passes
        // 61,440 bytes (65,536 - 4,096) or the input ends.
        if (out.size() > (1 << 16) - 4096 || valued <= kDirectDeals) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
            out.clear();
        }
    }
    // Writes what the last batch left behind, since the loop can end below the size limit.
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A bad line does not stop the stream. It shows up in the exit status once all input has been
    // read.
    if (anyBad) CommandRegistry::SetExitStatus(2);
}

void Run(const AdviseOptions& o) {
    // The two sides are equal in just the two wrong cases: --stdin with cards (true, true) and
    // neither of them (false, false).
    if (o.readStdin == !o.cards.empty()) {
        return Fail(o.readStdin ? "give the cards or --stdin, not both"
                                : "give five cards in dealt order, or --stdin");
    }
    // `load` owns the paytable and must outlive the run below, which works through a reference to
    // it.
    PaytableLoad load = ResolvePaytable(o.variant, o.paytableFile);
    if (!load.paytable) return Fail(load.error);
    if (o.readStdin) return RunStream(o, *load.paytable);
    RunOne(o, *load.paytable);
}

void Setup(CLI::App& app) {
    // The options are bound by reference and filled after Setup has returned. The callback's copy
    // of the shared pointer keeps the struct alive until then.
    auto o = std::make_shared<AdviseOptions>();
    auto* cmd = app.add_subcommand(
        "advise", "Exact expected value of each of the 32 holds of a deal, best first");
    auto* variant = cmd->add_option("--variant", o->variant,
                                    "Mode name or class name, e.g. \"JACKS OR BETTER\"");
    auto* file = cmd->add_option("--paytable", o->paytableFile, "A paytable JSON file");
    variant->excludes(file);
    // The range check also keeps zero out of the division by `bet` in DescribeDeal.
    cmd->add_option("--bet", o->bet, "Credits bet, 1 to 5")->check(CLI::Range(1, 5));
    cmd->add_option("cards", o->cards, "Five cards in dealt order, such as 3c Jd 7h Js 5c");
    cmd->add_flag("--stdin", o->readStdin, "Read one deal per line from standard input");
    cmd->add_flag("--json", o->json, "Print JSON");
    cmd->callback([o] { Run(*o); });
}

}  // namespace

VP_REGISTER_COMMAND(30, Setup);

}  // namespace vp
