// Exact analysis: the tables of a variant, the 32 holds of a deal, and the full cycle.
//
//     build/bench/bench_analysis --benchmark_filter=Cycle
#include <benchmark/benchmark.h>

#include <random>

#include "analysis/DealValuer.h"
#include "analysis/HoldAdvisor.h"
#include "analysis/ReturnAnalysis.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

// One variant of each deck kind, and the position-dependent ones.
const char* const kVariants[] = {
    "JACKS OR BETTER", "DEUCES WILD",    "DEUCES AND JOKER POKER", "JOKER POKER (ACES OR BETTER)",
    "JOKER POKER",     "ACES AND EIGHTS"};

void VariantArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(kVariants)); ++i) b->Arg(i);
}

// Building the bet-independent tables and the pay tables for bet 5.
void BM_Tables(benchmark::State& state) {
    const auto p = VariantCatalogue::Create(kVariants[state.range(0)]);
    state.SetLabel(p->modeName);
    for (auto _ : state) {
        const OutcomeTables tables(*p, 1);
        const BetTables pays(tables, *p, 5);
        benchmark::DoNotOptimize(pays.Lcm());
    }
}
BENCHMARK(BM_Tables)->Apply(VariantArgs)->Unit(benchmark::kMillisecond);

// A full analysis from nothing, tables included, on one thread and on `threads`.
void BM_Cycle(benchmark::State& state) {
    const auto p = VariantCatalogue::Create(kVariants[state.range(0)]);
    const int threads = static_cast<int>(state.range(1));
    state.SetLabel(p->modeName + ", " + std::to_string(threads) + " thread(s)");
    for (auto _ : state) {
        const ReturnAnalysis a = AnalyzeReturn(*p, 5, threads);
        benchmark::DoNotOptimize(a.returnValue);
    }
}
BENCHMARK(BM_Cycle)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1}})
    ->Args({0, 15})
    ->Args({4, 15})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::vector<std::array<int, 5>> RandomDeals(int deckSize) {
    std::mt19937_64 rng(1);
    std::vector<std::array<int, 5>> deals(1024);
    std::vector<int> deck(static_cast<std::size_t>(deckSize));
    for (std::size_t i = 0; i < deck.size(); ++i) deck[i] = static_cast<int>(i);
    for (auto& d : deals) {
        std::shuffle(deck.begin(), deck.end(), rng);
        std::copy_n(deck.begin(), 5, d.begin());
    }
    return deals;
}

// The 32 exact hold values of one deal, once the variant's tables exist.
void BM_Advise(benchmark::State& state) {
    const auto p = VariantCatalogue::Create(kVariants[state.range(0)]);
    const HoldAdvisor advisor(*p, 5, 0);
    state.SetLabel(p->modeName);
    const std::vector<std::array<int, 5>> deals = RandomDeals(advisor.Deck().size);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto scaled = advisor.ScaledHoldValues(deals[i++ & 1023]);
        benchmark::DoNotOptimize(scaled);
    }
}
BENCHMARK(BM_Advise)->Apply(VariantArgs);

// One deal answered directly, without the tables: the valuer made for every deal (what
// `vpoker advise` does for one deal), and the deal alone on a valuer made once.
void BM_DirectAdvise(benchmark::State& state) {
    const auto p = VariantCatalogue::Create(kVariants[state.range(0)]);
    const bool fromNothing = state.range(1) != 0;
    state.SetLabel(p->modeName + (fromNothing ? ", valuer included" : ""));
    const DealValuer made(*p, 5);
    const std::vector<std::array<int, 5>> deals = RandomDeals(made.Deck().size);
    std::size_t i = 0;
    for (auto _ : state) {
        if (fromNothing) {
            benchmark::DoNotOptimize(DirectScaledHoldValues(*p, 5, deals[i++ & 1023]));
        } else {
            benchmark::DoNotOptimize(made.ScaledHoldValues(deals[i++ & 1023]));
        }
    }
}
BENCHMARK(BM_DirectAdvise)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vp

BENCHMARK_MAIN();
