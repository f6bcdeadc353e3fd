/*
 * Implements the `strategy` subcommand in four modes: derive a chart, evaluate one from a file,
 * tell what to hold for a deal, or compare the charts of two paytables. Setup fills a shared
 * StrategyOptions and Run sends it to one mode. Derived charts come from ObtainChart, with the
 * data directory as their cache; a chart from a file arrives as text, and its lines must be parsed
 * in a paytable's vocabulary before they can be evaluated or played. Failures go through Fail,
 * which sets the exit status but leaves stopping to the caller.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "analysis/HoldMasks.h"
#include "analysis/PaytableFile.h"
#include "analysis/strategy/ChartEvaluation.h"
#include "analysis/strategy/ChartFile.h"
#include "analysis/strategy/ChartPlayer.h"
#include "app/CommandRegistry.h"
#include "base/PrintableText.h"
#include "cards/CardText.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"

namespace vp {

namespace {

using nlohmann::json;

struct StrategyOptions {
    std::string variant;
    std::string paytableFile;
    // Also the bet for --evaluate: the chart is evaluated at this bet and not at one taken from
    // its file.
    int bet = 5;
    int maxLines = 40;
    std::string dataDir;
    bool json = false;
    // With 0, the chart problems built in this command get two threads, while ObtainChart is
    // handed the 0 as it is.
    int threads = 0;
    std::string evaluate;
    std::string chartFile;
    bool holdFor = false;
    bool readStdin = false;
    std::vector<std::string> cards;
    std::vector<std::string> diff;
};

// Returns void so that a void mode can write `return Fail(...)`. It only prints and records status
// 2; without that return the mode would carry on with the bad input.
void Fail(const std::string& message) {
    std::fprintf(stderr, "vpoker strategy: %s\n", message.c_str());
    CommandRegistry::SetExitStatus(2);
}

// The steady clock is not moved by changes to the system time, so a duration cannot come out
// negative.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::filesystem::path DataDirOf(const StrategyOptions& o) {
    return o.dataDir.empty() ? DataDirectory::Default() : std::filesystem::path(o.dataDir);
}

// A damaged cache file is said in the data directory's log (and on standard error).
std::function<void(const std::string&)> NoteTo(const std::filesystem::path& dir) {
    // The directory is captured by value, so the callback stays valid after the caller's path is
    // gone.
    return [dir](const std::string& line) {
        // The log is opened at the first note and only when no log file is in use, so a run with
        // nothing to note creates neither the directory nor the log here. A failure to create the
        // directory is left in ec, and the warning is still issued.
        if (Log::FilePath().empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            Log::OpenFile((dir / "vpoker.log").string());
        }
        Log::Warning("strategy: " + line);
    };
}

// Takes a fraction of one, not a percentage: Percent(0.0254, 4) gives "2.5400 %".
std::string Percent(double share, int decimals) {
    char s[64];
    std::snprintf(s, sizeof s, "%.*f %%", decimals, 100 * share);
    return s;
}

void PrintChart(const StrategyChart& c, const char* origin, bool withWorst) {
    std::string out = PrintableText(c.name) + ", bet " + std::to_string(c.bet) + ": a chart of " +
                      std::to_string(c.lines.size()) + " lines (" + origin + ")\n";
    char line[512];
    std::snprintf(line, sizeof line, "      %-64s %11s %12s\n", "line", "frequency", "cost");
    out += line;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        // A chart may carry fewer figures than lines; a line without one keeps its row, with both
        // columns blank.
        const bool known = i < c.figures.size();
        // The strings made by Percent live until the end of this full statement, so their c_str
        // pointers are still valid while snprintf reads them.
        std::snprintf(line, sizeof line, "  %3zu %-64s %11s %12s\n", i + 1, c.lines[i].c_str(),
                      known ? Percent(c.figures[i].frequency, 4).c_str() : "",
                      known ? Percent(c.figures[i].cost, 6).c_str() : "");
        out += line;
    }
    // The fallback stands for the deals that no line fits. It gets a row without a number, and
    // only when such deals occur.
    if (c.fallback.frequency > 0) {
        std::snprintf(
            line, sizeof line, "      %-64s %11s %12s\n", "(no line fits: discard everything)",
            Percent(c.fallback.frequency, 4).c_str(), Percent(c.fallback.cost, 6).c_str());
        out += line;
    }
    out += "  playing it returns " + Percent(c.returnValue, 7) + " against " +
           Percent(c.optimal, 7) + " optimal: it costs " + Percent(c.cost, 6) + " of the bet\n";
    // A caller has to ask for the worst deals: --evaluate does, a derived chart is printed without
    // them.
    if (withWorst && !c.worst.empty()) {
        out += "  the deals it plays worst (credits lost each time):\n";
        for (const auto& w : c.worst) {
            std::snprintf(line, sizeof line,
                          "    %s  line %d holds %s, best %s: %.6f (%lld deals)\n", w.cards.c_str(),
                          w.line, w.hold.c_str(), w.best.c_str(), w.lossCredits,
                          static_cast<long long>(w.deals));
            out += line;
        }
    }
    std::snprintf(line, sizeof line, "  (%.3f s)\n", c.seconds);
    out += line;
    std::fputs(out.c_str(), stdout);
}

void RunChart(const StrategyOptions& o, const Paytable& paytable) {
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path dir = DataDirOf(o);
    ObtainedChart got = ObtainChart(paytable, o.bet, o.maxLines, dir, o.threads, NoteTo(dir));
    // For a cached chart the time shown is that of this lookup, not the seconds the chart came
    // with.
    if (got.cached) got.chart.seconds = Since(start);
    if (o.json) {
        // ChartToJson returns text, so it is parsed again to add the one key that belongs to this
        // run and not to the chart.
        json doc = json::parse(ChartToJson(got.chart));
        doc["cached"] = got.cached;
        std::printf("%s\n", doc.dump().c_str());
        return;
    }
    PrintChart(got.chart, got.cached ? "from the cache" : "worked out", false);
}

// The paytable a chart is played on: the one named, else the one the chart file names.
PaytableLoad PaytableFor(const StrategyOptions& o, const StrategyChart& chart) {
    if (!o.variant.empty() || !o.paytableFile.empty()) {
        return ResolvePaytable(o.variant, o.paytableFile);
    }
    // Without this test an empty text would go to the JSON parser, and the user would not be told
    // which option to give.
    if (chart.paytableJson.empty()) {
        PaytableLoad none;
        none.error = "the chart names no paytable: give --variant or --paytable";
        return none;
    }
    return ParsePaytableJson(chart.paytableJson);
}

// The steps depend on each other: the chart file may name the paytable, the paytable makes the
// problem, and the problem's vocabulary is needed to read the chart's lines. Each failure ends the
// mode before the next step uses the result.
void RunEvaluate(const StrategyOptions& o) {
    const auto start = std::chrono::steady_clock::now();
    StrategyChart chart;
    std::string error;
    if (!ReadChartFile(o.evaluate, chart, error)) return Fail(error);
    PaytableLoad load = PaytableFor(o, chart);
    if (!load.paytable) return Fail(load.error);
    // A reference into load, which therefore has to stay in scope until the chart is printed.
    const Paytable& paytable = *load.paytable;
    const ChartProblem problem(paytable, o.bet, o.threads <= 0 ? 2 : o.threads);
    std::vector<ChartLine> lines;
    if (!ParseChartLines(chart.lines, problem.Vocabulary(), lines, error)) {
        return Fail(PrintableText(o.evaluate) + ": " + error);
    }
    const ChartEvaluation ev = EvaluateChart(problem, lines, 10);
    StrategyChart out = DescribeChart(paytable, problem, lines, ev, chart.maxLines);
    // Set after DescribeChart, which returns a new chart, so the time covers reading, parsing and
    // evaluation together.
    out.seconds = Since(start);
    if (o.json) {
        std::printf("%s\n", ChartToJson(out).c_str());
        return;
    }
    PrintChart(out, ("evaluated from " + PrintableText(o.evaluate)).c_str(), true);
}

std::string ChoiceLine(ChartPlayer& player, const std::array<Card, 5>& hand, bool json) {
    const ChartPlayer::Choice c = player.Choose(hand);
    const bool none = c.line >= static_cast<int>(player.Lines().size());
    const std::string text =
        none ? "discard everything (no line fits)"
             : LineText(player.Lines()[static_cast<std::size_t>(c.line)], player.Vocabulary());
    if (json) {
        return nlohmann::json{{"cards", HandToText(hand)},
                              {"line", c.line + 1},
                              {"text", text},
                              {"pattern", HoldPatternText(c.hold)},
                              {"held", HeldText(hand, c.hold)}}
                   .dump() +
               "\n";
    }
    return HandToText(hand) + ": line " + std::to_string(c.line + 1) + " \"" + text + "\": hold " +
           HoldPatternText(c.hold) + " (" + HeldText(hand, c.hold) + ")\n";
}

void RunHoldFor(const StrategyOptions& o) {
    // True when both sources are given or neither is. With --stdin and cards both sides are true;
    // with neither both are false. The message then tells the two cases apart by readStdin alone.
    if (o.readStdin == !o.cards.empty()) {
        return Fail(o.readStdin ? "give the cards or --stdin, not both"
                                : "--hold-for wants five cards in dealt order, or --stdin");
    }
    StrategyChart chart;
    std::string error;
    // Declared outside the branches because the paytable it owns is used by the player and the
    // card parser until the function ends.
    PaytableLoad load;
    std::vector<ChartLine> lines;
    if (!o.chartFile.empty()) {
        if (!ReadChartFile(o.chartFile, chart, error)) return Fail(error);
        load = PaytableFor(o, chart);
        if (!load.paytable) return Fail(load.error);
        // Only the words are needed to read the lines, so no ChartProblem is built here as it is
        // for --evaluate.
        if (!ParseChartLines(chart.lines, HoldVocabulary(*load.paytable), lines, error)) {
            return Fail(PrintableText(o.chartFile) + ": " + error);
        }
    } else {
        load = ResolvePaytable(o.variant, o.paytableFile);
        if (!load.paytable) return Fail(load.error);
        const std::filesystem::path dir = DataDirOf(o);
        // These lines come already parsed, so they skip the step that a chart file's text needs.
        lines = ObtainChart(*load.paytable, o.bet, o.maxLines, dir, o.threads, NoteTo(dir)).lines;
    }
    const Paytable& paytable = *load.paytable;
    ChartPlayer player(paytable, std::move(lines));
    std::array<Card, 5> hand{};
    if (!o.readStdin) {
        if (!ParseHand(o.cards, *paytable.deck, hand, error)) return Fail(error);
        std::fputs(ChoiceLine(player, hand, o.json).c_str(), stdout);
        return;
    }
    // Lets cin do its own buffering instead of staying in step with stdio, which speeds up long
    // input. It comes before the first read, and the answers go out through stdio alone, so no two
    // buffers compete for standard output.
    std::ios::sync_with_stdio(false);
    std::string line;
    bool anyBad = false;
    while (std::getline(std::cin, line)) {
        // A bad deal does not end the loop: it gets an error in its place, so answers stay in the
        // order of the input, and the exit status becomes 2 only after the last line.
        if (ParseHandLine(line, *paytable.deck, hand, error)) {
            std::fputs(ChoiceLine(player, hand, o.json).c_str(), stdout);
        } else if (o.json) {
            std::printf("%s\n", nlohmann::json{{"cards", line}, {"error", error}}.dump().c_str());
            anyBad = true;
        } else {
            std::printf("error: %s\n", error.c_str());
            anyBad = true;
        }
    }
    if (anyBad) CommandRegistry::SetExitStatus(2);
}

// A variant name, or a paytable file when there is a file of that name.
PaytableLoad NamedPaytable(const std::string& name) {
    // With an error code the file test answers false instead of throwing when the path cannot be
    // examined, and the name is then tried as a variant.
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return LoadPaytableFile(name);
    return ResolvePaytable(name, "");
}

// What one chart does on the other's paytable: the evaluation covers only the lines that could be
// read there.
struct CrossPlay {
    ChartEvaluation ev;
    std::vector<std::string> dropped;  // lines that mean nothing on the other paytable
};

// A chart's lines played on another paytable: each read in that paytable's words; a line
// naming a row it does not have (or wild cards it does not deal) is left out.
CrossPlay PlayOn(const std::vector<std::string>& texts, const ChartProblem& problem) {
    CrossPlay out;
    std::vector<ChartLine> lines;
    for (const std::string& text : texts) {
        ChartLine line;
        std::string why;
        // Kept lines stay in their original relative order. The reason for a refusal is not passed
        // on, only the text of the line.
        if (ParseLine(text, problem.Vocabulary(), line, why)) {
            lines.push_back(std::move(line));
        } else {
            out.dropped.push_back(text);
        }
    }
    out.ev = EvaluateChart(problem, lines, 0);
    return out;
}

// Obtains a chart for each paytable, plays each on the other, and then matches the two lists by
// the exact text of their lines. For A = x, y, z and B = y, w the result is y in both (A's place
// 2, B's place 1), x and z only in A, and w only in B.
void RunDiff(const StrategyOptions& o) {
    const auto start = std::chrono::steady_clock::now();
    PaytableLoad a = NamedPaytable(o.diff[0]);
    if (!a.paytable) return Fail(PrintableText(o.diff[0]) + ": " + a.error);
    PaytableLoad b = NamedPaytable(o.diff[1]);
    if (!b.paytable) return Fail(PrintableText(o.diff[1]) + ": " + b.error);
    const std::filesystem::path dir = DataDirOf(o);
    const ObtainedChart ca =
        ObtainChart(*a.paytable, o.bet, o.maxLines, dir, o.threads, NoteTo(dir));
    const ObtainedChart cb =
        ObtainChart(*b.paytable, o.bet, o.maxLines, dir, o.threads, NoteTo(dir));
    const int threads = o.threads <= 0 ? 2 : o.threads;
    const ChartProblem pa(*a.paytable, o.bet, threads);
    const ChartProblem pb(*b.paytable, o.bet, threads);
    const CrossPlay aOnB = PlayOn(ca.chart.lines, pb);
    const CrossPlay bOnA = PlayOn(cb.chart.lines, pa);

    // Places count from 1, which leaves 0 free to mean that the text is not in the list.
    auto place = [](const std::vector<std::string>& lines, const std::string& text) {
        const auto it = std::find(lines.begin(), lines.end(), text);
        return it == lines.end() ? 0 : static_cast<int>(it - lines.begin()) + 1;
    };
    json both = json::array();
    json onlyA = json::array();
    json onlyB = json::array();
    // Going through A's lines gives the shared ones in A's order, with B's place beside each.
    for (std::size_t i = 0; i < ca.chart.lines.size(); ++i) {
        const std::string& t = ca.chart.lines[i];
        const int inB = place(cb.chart.lines, t);
        if (inB > 0) {
            both.push_back({{"text", t}, {"a", i + 1}, {"b", inB}});
        } else {
            onlyA.push_back({{"text", t}, {"a", i + 1}});
        }
    }
    // Shared lines were recorded in the pass above, so this one collects only what A lacks.
    for (std::size_t i = 0; i < cb.chart.lines.size(); ++i) {
        if (place(ca.chart.lines, cb.chart.lines[i]) == 0) {
            onlyB.push_back({{"text", cb.chart.lines[i]}, {"b", i + 1}});
        }
    }
    auto summary = [](const StrategyChart& c) {
        return json{{"name", c.name},
                    {"lines", c.lines},
                    {"return", c.returnValue},
                    {"optimal", c.optimal},
                    {"cost", c.cost}};
    };
    // JSON gets the dropped lines themselves; the text output gives only their number.
    auto cross = [](const CrossPlay& x) {
        return json{{"return", x.ev.returnValue},
                    {"optimal", x.ev.optimal},
                    {"cost", x.ev.cost},
                    {"dropped", x.dropped}};
    };
    const double seconds = Since(start);
    if (o.json) {
        const json doc = {{"a", summary(ca.chart)}, {"b", summary(cb.chart)}, {"both", both},
                          {"onlyA", onlyA},         {"onlyB", onlyB},         {"aOnB", cross(aOnB)},
                          {"bOnA", cross(bOnA)},    {"seconds", seconds}};
        std::printf("%s\n", doc.dump().c_str());
        return;
    }
    std::string out = "A: " + PrintableText(ca.chart.name) + " (" +
                      std::to_string(ca.chart.lines.size()) + " lines, costs " +
                      Percent(ca.chart.cost, 6) + ")\nB: " + PrintableText(cb.chart.name) + " (" +
                      std::to_string(cb.chart.lines.size()) + " lines, costs " +
                      Percent(cb.chart.cost, 6) + ")\n";
    char line[512];
    out += "  lines of both charts (A's place, B's place):\n";
    for (const auto& x : both) {
        const int pa1 = x["a"].get<int>();
        const int pb1 = x["b"].get<int>();
        // A shared line is marked as moving when its two places differ, as with 2 in A and 1 in B.
        std::snprintf(line, sizeof line, "  %3d %3d  %s%s\n", pa1, pb1,
                      x["text"].get<std::string>().c_str(), pa1 == pb1 ? "" : "  (moves)");
        out += line;
    }
    out += "  only in A's chart:\n";
    for (const auto& x : onlyA) {
        std::snprintf(line, sizeof line, "  %3d   -  %s\n", x["a"].get<int>(),
                      x["text"].get<std::string>().c_str());
        out += line;
    }
    out += "  only in B's chart:\n";
    for (const auto& x : onlyB) {
        std::snprintf(line, sizeof line, "    -  %3d %s\n", x["b"].get<int>(),
                      x["text"].get<std::string>().c_str());
        out += line;
    }
    auto tellCross = [&](const char* what, const CrossPlay& x) {
        out += std::string("  ") + what + " returns " + Percent(x.ev.returnValue, 7) + " against " +
               Percent(x.ev.optimal, 7) + " optimal: it costs " + Percent(x.ev.cost, 6) +
               " of the bet";
        if (!x.dropped.empty()) {
            out += " (" + std::to_string(x.dropped.size()) + " of its lines mean nothing there)";
        }
        out += "\n";
    };
    tellCross("A's chart played on B", aOnB);
    tellCross("B's chart played on A", bOnA);
    std::snprintf(line, sizeof line, "  (%.3f s)\n", seconds);
    out += line;
    std::fputs(out.c_str(), stdout);
}

void Run(const StrategyOptions& o) {
    // Counts the modes asked for, so that two of them are refused instead of one silently winning.
    // A count of zero means deriving a chart.
    const int modes = (o.evaluate.empty() ? 0 : 1) + (o.holdFor ? 1 : 0) + (o.diff.empty() ? 0 : 1);
    if (modes > 1) return Fail("give one of --evaluate, --hold-for and --diff");
    if (!o.diff.empty()) {
        // RunDiff reads the first two names without checking, so the count must be settled here.
        if (o.diff.size() != 2) return Fail("--diff compares two paytables: --diff A B");
        return RunDiff(o);
    }
    if (!o.evaluate.empty()) return RunEvaluate(o);
    if (o.holdFor) return RunHoldFor(o);
    if (!o.cards.empty() || o.readStdin) return Fail("cards and --stdin go with --hold-for");
    PaytableLoad load = ResolvePaytable(o.variant, o.paytableFile);
    if (!load.paytable) return Fail(load.error);
    RunChart(o, *load.paytable);
}

void Setup(CLI::App& app) {
    // Held by the callback too, since the options are filled and used after Setup returns.
    auto o = std::make_shared<StrategyOptions>();
    auto* cmd = app.add_subcommand(
        "strategy", "A strategy chart worked out by the exact engine: derive, evaluate, compare");
    auto* variant = cmd->add_option("--variant", o->variant, "Mode name or class name");
    auto* file = cmd->add_option("--paytable", o->paytableFile, "A paytable JSON file");
    // Naming a variant and a paytable file together is refused at parsing, so the modes need not
    // choose between them.
    variant->excludes(file);
    cmd->add_option("--bet", o->bet, "Credits bet, 1 to 5")->check(CLI::Range(1, 5));
    cmd->add_option("--max-lines", o->maxLines, "The longest chart (default 40)")
        ->check(CLI::Range(2, 200));
    cmd->add_option("--data-dir", o->dataDir,
                    "Where charts are cached (default: the player's data directory)");
    cmd->add_option("--evaluate", o->evaluate, "Evaluate the chart in this JSON file");
    cmd->add_option("--chart", o->chartFile,
                    "The chart --hold-for plays (default: the derived one)");
    cmd->add_flag("--hold-for", o->holdFor, "The line and hold the chart picks for a deal");
    cmd->add_flag("--stdin", o->readStdin, "With --hold-for: one deal per line of standard input");
    cmd->add_option("--diff", o->diff, "Compare the charts of two paytables (names or files)")
        ->expected(2);
    cmd->add_option("cards", o->cards, "With --hold-for: five cards in dealt order");
    cmd->add_option("--threads", o->threads,
                    "Threads (default 0: two, the two searches side by side)")
        ->check(CLI::Range(0, 64));
    cmd->add_flag("--json", o->json, "Print JSON");
    // No status is taken from Run, which returns nothing; Fail and the loop over standard input
    // set it themselves.
    cmd->callback([o] { Run(*o); });
}

}  // namespace

VP_REGISTER_COMMAND(32, Setup);

}  // namespace vp
