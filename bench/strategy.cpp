// Strategy charts: working one out for a variant on one core, and evaluating one over the full
// cycle (the problem of typed and valued holds built from nothing, then the chart played).
//
//     build/bench/bench_strategy --benchmark_filter=Derive
#include <benchmark/benchmark.h>

#include <algorithm>

#include "analysis/strategy/ChartDerivation.h"
#include "analysis/strategy/ChartEvaluation.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

const char* const kVariants[] = {"JACKS OR BETTER", "DOUBLE DOUBLE BONUS", "DEUCES WILD",
                                 "DEUCES AND JOKER POKER", "JOKER POKER"};

void VariantArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(kVariants)); ++i) b->Arg(i);
}

std::vector<ChartLine> Derive(const ChartProblem& problem, int threads) {
    DerivationOptions options;
    options.threads = threads;
    return DeriveChart(problem, options);
}

ChartProblem PrunedProblem(const Paytable& p, int threads) {
    ChartProblem problem(p, 5, threads);
    const auto bases = problem.BasesEverBest();
    problem.KeepBases([&](std::uint32_t b) {
        return std::find(bases.begin(), bases.end(), b) != bases.end();
    });
    return problem;
}

// A chart from nothing on one thread: the tables, the problem, both searches, the evaluation.
void BM_DeriveChart(benchmark::State& state) {
    const auto p = VariantCatalogue::Create(kVariants[state.range(0)]);
    state.SetLabel(p->modeName);
    double cost = 0;
    for (auto _ : state) {
        const ChartProblem problem = PrunedProblem(*p, 1);
        const std::vector<ChartLine> lines = Derive(problem, 1);
        cost = EvaluateChart(problem, lines, 10).cost;
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["cost %"] = 100 * cost;
}
BENCHMARK(BM_DeriveChart)->Apply(VariantArgs)->Unit(benchmark::kSecond)->Iterations(1);

// The exact evaluation of a chart over the full cycle on one thread: with the problem built for
// it (what `strategy --evaluate` does), and on a problem already built.
void BM_EvaluateChart(benchmark::State& state) {
    const auto p = VariantCatalogue::Create(kVariants[state.range(0)]);
    const bool fromNothing = state.range(1) != 0;
    state.SetLabel(p->modeName + (fromNothing ? ", problem included" : ""));
    const ChartProblem derivedOn = PrunedProblem(*p, 0);
    const std::vector<ChartLine> lines = Derive(derivedOn, 2);
    const ChartProblem full(*p, 5, 0);
    for (auto _ : state) {
        if (fromNothing) {
            const ChartProblem problem(*p, 5, 1);
            benchmark::DoNotOptimize(EvaluateChart(problem, lines, 10).cost);
        } else {
            benchmark::DoNotOptimize(EvaluateChart(full, lines, 10).cost);
        }
    }
}
BENCHMARK(BM_EvaluateChart)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace vp

BENCHMARK_MAIN();
