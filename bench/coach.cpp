// The exact coach at the table: how soon after the table opens its values are there, and what
// valuing the hand on the table costs once they are.
//
//     build/bench/bench_coach
#include <benchmark/benchmark.h>

#include <random>

#include "coach/CoachJudgement.h"
#include "coach/CoachTables.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

const char* const kVariants[] = {"JACKS OR BETTER", "DEUCES WILD", "DEUCES AND JOKER POKER",
                                 "JOKER POKER"};

void VariantArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(kVariants)); ++i) b->Arg(i);
}

// From the table opening (the build started in the background) to the advisor for bet 5 being
// there: the wall time a player would wait at most, against the 0.5 s before DRAW appears.
void BM_CoachTablesReady(benchmark::State& state) {
    state.SetLabel(kVariants[state.range(0)]);
    for (auto _ : state) {
        CoachTables tables(kVariants[state.range(0)]);
        benchmark::DoNotOptimize(tables.AdvisorFor(5));
    }
}
BENCHMARK(BM_CoachTablesReady)
    ->Apply(VariantArgs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The 32 values, the best hold and a verdict for a deal, once the tables are in.
void BM_CoachValuesOfADeal(benchmark::State& state) {
    CoachTables tables(kVariants[state.range(0)]);
    const HoldAdvisor& advisor = *tables.AdvisorFor(5);
    state.SetLabel(kVariants[state.range(0)]);
    std::mt19937_64 rng(1);
    std::vector<std::array<Card, 5>> deals(1024);
    std::vector<int> deck(static_cast<std::size_t>(advisor.Deck().size));
    for (std::size_t i = 0; i < deck.size(); ++i) deck[i] = static_cast<int>(i);
    for (auto& d : deals) {
        std::shuffle(deck.begin(), deck.end(), rng);
        for (std::size_t k = 0; k < 5; ++k)
            d[k] = advisor.Deck().card[static_cast<std::size_t>(deck[k])];
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const CoachHoldValues v = CoachHoldValues::Of(advisor, deals[i++ & 1023]);
        benchmark::DoNotOptimize(v.Verdict(static_cast<int>(i & 31)));
    }
}
BENCHMARK(BM_CoachValuesOfADeal)->Apply(VariantArgs);

}  // namespace
}  // namespace vp

BENCHMARK_MAIN();
