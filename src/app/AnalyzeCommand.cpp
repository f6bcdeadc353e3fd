/*
 * Computes the return of one paytable, or of the whole catalogue, and prints it as row tables, a
 * summary or JSON. Run first insists on a single source of paytables, then analyzes them one after
 * another and keeps the results. Row tables are printed as each analysis finishes, whereas JSON
 * and the summary wait for the full list. Counts arrive as integers multiplied by a scale that
 * each analysis carries, and the formatting helpers divide it out.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "analysis/PaytableFile.h"
#include "analysis/ReturnAnalysis.h"
#include "app/CommandRegistry.h"
#include "base/PrintableText.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

// The defaults hold for options the user leaves out. An empty `variant` or `paytableFile` means
// not given, which Run relies on when it counts the sources.
struct AnalyzeOptions {
    std::string variant;
    std::string paytableFile;
    bool all = false;
    bool summary = false;
    int bet = 5;
    int threads = 1;
    bool json = false;
};

// 19,933,230,517,200: digits in groups of three.
std::string Grouped(std::int64_t n) {
    // The sign is set aside so that the grouping counts digits alone: -1234 becomes "1234", then
    // "1,234", then "-1,234".
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1234567
        // that is at i = 1 (six left) and i = 4 (three left), giving 1,234,567.
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return n < 0 ? "-" + out : out;
}

// A weighted count: exact when the scale is 1, else with its fraction to four places.
std::string CountText(std::int64_t scaled, std::int64_t scale) {
    if (scale == 1) return Grouped(scaled);
    // Integer division keeps the whole part exact however large the count is, and just the
    // remainder goes through floating point. With scale 2, 7003 gives 3501 and 0.5, printed as
    // 3,501.5000.
    const std::int64_t whole = scaled / scale;
    const long double fraction = static_cast<long double>(scaled % scale) / scale;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.4Lf", fraction);
    return Grouped(whole) + (buf + 1);  // "0.5000" -> ".5000"
}

// The JSON type follows the scale: an integer at scale 1, else a double, so 7 at scale 2 becomes
// 3.5. Unlike the text form, a large scaled count is rounded to double precision.
nlohmann::json CountJson(std::int64_t scaled, std::int64_t scale) {
    if (scale == 1) return scaled;
    return static_cast<double>(static_cast<long double>(scaled) / scale);
}

nlohmann::json ToJson(const ReturnAnalysis& a) {
    nlohmann::json rows = nlohmann::json::array();
    for (const ReturnAnalysis::Row& r : a.rows) {
        rows.push_back({{"combination", r.combination},
                        {"label", r.label},
                        {"pay", r.pay},
                        {"count", CountJson(r.scaledCount, a.countScale)},
                        {"probability", a.Probability(r)},
                        {"return", a.Return(r)}});
    }
    // nlohmann reads a brace list as an object when each element is a pair that starts with a
    // string. An entry of another shape would turn the whole list into an array. Deals that pay
    // nothing have no paytable row, so they get a key of their own beside `rows`.
    return {{"name", a.name},
            {"class", a.className},
            {"deck", a.deck},
            {"bet", a.bet},
            {"return", a.returnValue},
            {"sd", a.sdPerCredit},
            {"sdCredits", a.sdCredits},
            {"deals", a.deals},
            {"dealClasses", a.dealClasses},
            {"total", CountJson(a.scaledTotal, a.countScale)},
            {"rows", rows},
            {"nothing",
             {{"count", CountJson(a.scaledNothing, a.countScale)},
              {"probability", a.NothingProbability()}}},
            {"threads", a.threads},
            {"seconds", a.seconds}};
}

std::string ToText(const ReturnAnalysis& a) {
    char line[256];
    std::string text = PrintableText(a.name) + " (" + a.className + ", " + a.deck + "), bet " +
                       std::to_string(a.bet) + ", " + Grouped(a.deals) + " deals in " +
                       Grouped(a.dealClasses) + " classes\n";
    // The column widths here are repeated in the three row formats below. Change them together or
    // the table no longer lines up.
    std::snprintf(line, sizeof line, "  %-24s %-26s %6s %26s %14s %12s\n", "combination", "name",
                  "pays", "count", "probability", "return");
    text += line;
    for (const ReturnAnalysis::Row& r : a.rows) {
        std::snprintf(line, sizeof line, "  %-24s %-26s %6d %26s %14.10f %12.9f\n",
                      r.combination.c_str(), r.label.c_str(), r.pay,
                      CountText(r.scaledCount, a.countScale).c_str(), a.Probability(r),
                      a.Return(r));
        text += line;
    }
    // This row is built by hand because `a.rows` does not hold the losing outcomes. Its pay and
    // return are zero by definition.
    std::snprintf(line, sizeof line, "  %-24s %-26s %6d %26s %14.10f %12.9f\n", "CCNone", "NONE", 0,
                  CountText(a.scaledNothing, a.countScale).c_str(), a.NothingProbability(), 0.0);
    text += line;
    // The probability 1 is written as a constant, and the count and return come from the analysis.
    // Nothing is summed here, so this row does not check the ones above it.
    std::snprintf(line, sizeof line, "  %-24s %-26s %6s %26s %14.10f %12.9f\n", "total", "", "",
                  CountText(a.scaledTotal, a.countScale).c_str(), 1.0, a.returnValue);
    text += line;
    std::snprintf(line, sizeof line,
                  "  return %.10f %%   standard deviation %.6f per credit bet (%.6f credits)   "
                  "%.3f s on %d thread%s\n",
                  a.returnValue * 100, a.sdPerCredit, a.sdCredits, a.seconds, a.threads,
                  a.threads == 1 ? "" : "s");
    text += line;
    return text;
}

// The widths match the heading in Run once the units are counted: 15 for the return plus " %"
// makes its 17, and 8 for the time plus " s" makes its 10.
std::string SummaryLine(const ReturnAnalysis& a) {
    char line[200];
    std::snprintf(line, sizeof line, "  %-30s %-18s %15.10f %% %10.6f %8.3f s\n",
                  PrintableText(a.name).c_str(), a.deck.c_str(), a.returnValue * 100, a.sdPerCredit,
                  a.seconds);
    return line;
}

// Leaves the process running, so Run returns right after calling it. Status 2 is what the shell
// then sees.
void Fail(const std::string& message) {
    std::fprintf(stderr, "vpoker analyze: %s\n", message.c_str());
    CommandRegistry::SetExitStatus(2);
}

void Run(const AnalyzeOptions& o) {
    // Counting the sources catches both mistakes with one test: none given makes 0, and --all with
    // --variant makes 2.
    const int given =
        (o.all ? 1 : 0) + (o.variant.empty() ? 0 : 1) + (o.paytableFile.empty() ? 0 : 1);
    if (given != 1) return Fail("give one of --variant NAME, --paytable FILE or --all");

    std::vector<std::unique_ptr<Paytable>> paytables;
    if (o.all) {
        for (const VariantDefinition& d : VariantCatalogue::All()) {
            paytables.push_back(VariantCatalogue::Create(d.className));
        }
    } else {
        PaytableLoad load = ResolvePaytable(o.variant, o.paytableFile);
        if (!load.paytable) return Fail(load.error);
        paytables.push_back(std::move(load.paytable));
    }

    // This clock spans the whole loop, including the printing of tables between analyses. The time
    // shown for a single paytable is the analysis's own `seconds`.
    const auto start = std::chrono::steady_clock::now();
    std::vector<ReturnAnalysis> results;
    for (const auto& p : paytables) {
        results.push_back(AnalyzeReturn(*p, o.bet, o.threads));
        // Printing inside the loop lets a long --all run show each table as soon as it is ready.
        if (!o.json && !o.summary) std::fputs((ToText(results.back()) + "\n").c_str(), stdout);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // JSON is tested first, so --summary has no effect beside --json.
    if (o.json) {
        // The shape depends on the option and not on the number of results: --all prints an array,
        // a single paytable a bare object.
        if (!o.all) {
            std::printf("%s\n", ToJson(results.front()).dump().c_str());
            return;
        }
        nlohmann::json list = nlohmann::json::array();
        for (const ReturnAnalysis& a : results) list.push_back(ToJson(a));
        std::printf("%s\n", list.dump().c_str());
        return;
    }
    // A single paytable has already had its table printed, so a summary of one line is added just
    // on request. With --all it follows the tables, or stands alone under --summary.
    if (!o.all && !o.summary) return;
    std::string text;
    char line[200];
    std::snprintf(line, sizeof line, "  %-30s %-18s %17s %10s %10s\n", "variant", "deck", "return",
                  "sd", "time");
    text += line;
    for (const ReturnAnalysis& a : results) text += SummaryLine(a);
    // The thread count is taken from a result and not from the option, where 0 stands for every
    // core and would say little in the output.
    std::snprintf(line, sizeof line, "  %zu paytable%s at bet %d in %.3f s on %d thread%s\n",
                  results.size(), results.size() == 1 ? "" : "s", o.bet, seconds,
                  results.front().threads, results.front().threads == 1 ? "" : "s");
    text += line;
    std::fputs(text.c_str(), stdout);
}

void Setup(CLI::App& app) {
    // Shared with the callback, because CLI11 writes into these fields during parsing, after Setup
    // has returned.
    auto o = std::make_shared<AnalyzeOptions>();
    auto* cmd = app.add_subcommand("analyze",
                                   "Exact return of a paytable under optimal play over every deal");
    // The three sources are not declared as exclusive here. Run rejects a wrong combination with
    // its own message.
    cmd->add_option("--variant", o->variant, "Mode name or class name, e.g. \"JACKS OR BETTER\"");
    cmd->add_option("--paytable", o->paytableFile, "A paytable JSON file");
    cmd->add_flag("--all", o->all, "Every one of the 39 variants");
    cmd->add_flag("--summary", o->summary, "One line per paytable instead of the row tables");
    cmd->add_option("--bet", o->bet, "Credits bet, 1 to 5")->check(CLI::Range(1, 5));
    cmd->add_option("--threads", o->threads, "Worker threads (0: every core)")
        ->check(CLI::Range(0, 256));
    cmd->add_flag("--json", o->json, "Print JSON");
    cmd->callback([o] { Run(*o); });
}

}  // namespace

VP_REGISTER_COMMAND(31, Setup);

}  // namespace vp
