#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "analysis/PaytableFile.h"
#include "analysis/strategy/ChartDerivation.h"
#include "analysis/strategy/ChartEvaluation.h"
#include "app/CommandRegistry.h"

namespace vp {

namespace {

struct StrategyOptions {
    std::string variant;
    std::string paytableFile;
    int bet = 5;
    int maxLines = 40;
    bool json = false;
    bool verbose = false;
    int threads = 0;
};

void Fail(const std::string& message) {
    std::fprintf(stderr, "vpoker strategy: %s\n", message.c_str());
    CommandRegistry::SetExitStatus(2);
}

void Run(const StrategyOptions& o) {
    PaytableLoad load = ResolvePaytable(o.variant, o.paytableFile);
    if (!load.paytable) return Fail(load.error);
    const Paytable& paytable = *load.paytable;
    const auto start = std::chrono::steady_clock::now();
    auto lap = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    ChartProblem problem(paytable, o.bet, 1);
    const double built = lap();
    const auto bases = problem.BasesEverBest();
    problem.KeepBases(
        [&](std::uint32_t b) { return std::find(bases.begin(), bases.end(), b) != bases.end(); });
    DerivationOptions d;
    d.maxLines = o.maxLines;
    d.threads = o.threads <= 0 ? 2 : o.threads;
    if (o.verbose) {
        d.progress = [&](const std::string& s) {
            std::fprintf(stderr, "%8.3f s  %s\n", lap(), s.c_str());
        };
    }
    const std::vector<ChartLine> lines = DeriveChart(problem, d);
    const ChartEvaluation ev = EvaluateChart(problem, lines);
    const double seconds = lap();
    std::printf("%s, bet %d: %zu lines (problem %.3f s, %zu types, %zu holds)\n",
                paytable.modeName.c_str(), o.bet, lines.size(), built, problem.Leaves().size(),
                problem.AllEntries().size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::printf("  %2zu  %-60s %9.5f %% %10.6f %%\n", i + 1,
                    LineText(lines[i], problem.Vocabulary()).c_str(), 100 * ev.lines[i].frequency,
                    100 * ev.lines[i].cost);
    }
    std::printf("  return %.10f %%, optimal %.10f %%, cost %.6f %% (%.3f s)\n",
                100 * ev.returnValue, 100 * ev.optimal, 100 * ev.cost, seconds);
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<StrategyOptions>();
    auto* cmd = app.add_subcommand("strategy", "A strategy chart worked out by the exact engine");
    auto* variant = cmd->add_option("--variant", o->variant, "Mode name or class name");
    auto* file = cmd->add_option("--paytable", o->paytableFile, "A paytable JSON file");
    variant->excludes(file);
    cmd->add_option("--bet", o->bet, "Credits bet, 1 to 5")->check(CLI::Range(1, 5));
    cmd->add_option("--max-lines", o->maxLines, "Longest chart (default 40)")
        ->check(CLI::Range(2, 200));
    cmd->add_flag("--json", o->json, "Print JSON");
    cmd->add_flag("--verbose", o->verbose, "Progress on standard error");
    cmd->add_option("--threads", o->threads, "Threads (default 2: the two searches side by side)");
    cmd->callback([o] { Run(*o); });
}

}  // namespace

VP_REGISTER_COMMAND(32, Setup);

}  // namespace vp
