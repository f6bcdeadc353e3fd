#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "analysis/HoldAdvisor.h"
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
    bool json = false;
};

// "10110": the hold as five digits in card order, 1 held.
std::string Pattern(int mask) {
    std::string s(5, '0');
    for (int i = 0; i < 5; ++i) {
        if (mask & (1 << i)) s[static_cast<std::size_t>(i)] = '1';
    }
    return s;
}

std::string HeldText(const std::array<Card, 5>& hand, int mask) {
    std::string s;
    for (int i = 0; i < 5; ++i) {
        if ((mask & (1 << i)) == 0) continue;
        if (!s.empty()) s += ' ';
        s += CardToText(hand[static_cast<std::size_t>(i)]);
    }
    return s.empty() ? "(draw five)" : s;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "vpoker advise: %s\n", message.c_str());
    CommandRegistry::SetExitStatus(2);
}

void Run(const AdviseOptions& o) {
    PaytableLoad load = ResolvePaytable(o.variant, o.paytableFile);
    if (!load.paytable) return Fail(load.error);
    const Paytable& paytable = *load.paytable;
    std::array<Card, 5> hand{};
    std::string error;
    if (!ParseHand(o.cards, *paytable.deck, hand, error)) return Fail(error);

    const auto start = std::chrono::steady_clock::now();
    const HoldAdvisor advisor(paytable, o.bet, 0);
    std::array<int, 5> indices{};
    advisor.IndicesOfCards(hand, indices);  // the parse above has checked the cards
    const std::array<std::int64_t, 32> scaled = advisor.ScaledHoldValues(indices);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Descending exact value; equal values keep the smaller mask first, as BestHold does.
    std::array<int, 32> order{};
    for (int m = 0; m < 32; ++m) order[static_cast<std::size_t>(m)] = m;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return scaled[static_cast<std::size_t>(a)] > scaled[static_cast<std::size_t>(b)];
    });
    const double denominator = static_cast<double>(advisor.Denominator());

    if (o.json) {
        nlohmann::json holds = nlohmann::json::array();
        for (int m : order) {
            const double ev =
                static_cast<double>(scaled[static_cast<std::size_t>(m)]) / denominator;
            holds.push_back({{"pattern", Pattern(m)},
                             {"held", HeldText(hand, m)},
                             {"ev", ev},
                             {"evPerCredit", ev / o.bet}});
        }
        const nlohmann::json out = {
            {"name", paytable.modeName}, {"bet", o.bet},   {"cards", HandToText(hand)},
            {"best", Pattern(order[0])}, {"holds", holds}, {"seconds", seconds}};
        std::printf("%s\n", out.dump().c_str());
        return;
    }
    std::string text = PrintableText(paytable.modeName) + ", bet " + std::to_string(o.bet) + ": " +
                       HandToText(hand) + "\n";
    text += "  hold   held                    EV (credits)   per credit\n";
    for (int m : order) {
        const double ev = static_cast<double>(scaled[static_cast<std::size_t>(m)]) / denominator;
        char line[160];
        std::snprintf(line, sizeof line, "  %s  %-22s %14.9f %12.9f\n", Pattern(m).c_str(),
                      HeldText(hand, m).c_str(), ev, ev / o.bet);
        text += line;
    }
    char tail[80];
    std::snprintf(tail, sizeof tail, "  (%.3f s, tables included)\n", seconds);
    text += tail;
    std::fputs(text.c_str(), stdout);
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<AdviseOptions>();
    auto* cmd = app.add_subcommand(
        "advise", "Exact expected value of each of the 32 holds of a deal, best first");
    auto* variant = cmd->add_option("--variant", o->variant,
                                    "Mode name or class name, e.g. \"JACKS OR BETTER\"");
    auto* file = cmd->add_option("--paytable", o->paytableFile, "A paytable JSON file");
    variant->excludes(file);
    cmd->add_option("--bet", o->bet, "Credits bet, 1 to 5")->check(CLI::Range(1, 5));
    cmd->add_option("cards", o->cards, "Five cards in dealt order, such as 3c Jd 7h Js 5c")
        ->required();
    cmd->add_flag("--json", o->json, "Print JSON");
    cmd->callback([o] { Run(*o); });
}

}  // namespace

VP_REGISTER_COMMAND(30, Setup);

}  // namespace vp
