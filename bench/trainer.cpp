// The trainer's search: one pattern's step (1000 shuffles, 1000 valuations and the sort), a
// whole search, and the same step written plainly with arrays allocated as it goes, to show
// what the preallocated form saves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "cards/CardText.h"
#include "engine/Random.h"
#include "trainer/TrainerSearch.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

struct Deal {
    std::unique_ptr<Paytable> paytable;
    std::array<Card, 5> hand{};
    std::vector<Card> pile;
};

Deal MakeDeal(std::string_view variant, std::string_view cards) {
    Deal d;
    d.paytable = VariantCatalogue::Create(variant);
    std::string error;
    ParseHandLine(cards, *d.paytable->deck, d.hand, error);
    for (const Card& c : d.paytable->deck->cards) {
        bool dealt = false;
        for (const Card& h : d.hand) dealt = dealt || SameCard(c, h);
        if (!dealt) d.pile.push_back(c);
    }
    return d;
}

const Deal& DeucesDeal() {
    static const Deal d = MakeDeal("DEUCES WILD", "2c Jd 7h Js 5c");
    return d;
}

// One pattern per iteration, walking through the 32 and starting again.
void StepBench(benchmark::State& state, TrainerSearch& search) {
    const Deal& d = DeucesDeal();
    Random::Seed(1);
    search.Begin(*d.paytable, 5, d.hand, d.pile);
    for (auto _ : state) {
        if (search.PatternsEvaluated() == TrainerSearch::kPatternCount) {
            state.PauseTiming();
            search.Begin(*d.paytable, 5, d.hand, d.pile);
            state.ResumeTiming();
        }
        search.StepPattern();
    }
}

void BM_TrainerStep(benchmark::State& state) {
    HandDetector detector;
    TrainerSearch search(detector);
    StepBench(state, search);
}
BENCHMARK(BM_TrainerStep)->Unit(benchmark::kMicrosecond);

// The same step drawing every partner from the shared generator, one call each.
void BM_TrainerStepSharedGenerator(benchmark::State& state) {
    HandDetector detector;
    TrainerSearch search(SharedRandomRange::instance(), detector);
    StepBench(state, search);
}
BENCHMARK(BM_TrainerStepSharedGenerator)->Unit(benchmark::kMicrosecond);

void BM_TrainerWholeSearch(benchmark::State& state) {
    const Deal& d = DeucesDeal();
    Random::Seed(1);
    HandDetector detector;
    TrainerSearch search(detector);
    for (auto _ : state) {
        search.Begin(*d.paytable, 5, d.hand, d.pile);
        search.RunToEnd();
        benchmark::DoNotOptimize(search.Result().winPerc);
    }
}
BENCHMARK(BM_TrainerWholeSearch)->Unit(benchmark::kMillisecond);

// The step as it reads at first sight: the pile copied into a growing list, the hand being
// valued and the samples in lists made afresh, a sorted copy of the samples. It draws from the
// same kind of generator as the search, so the difference is the arrays alone.
int LiteralStep(TrainerRandom& random, HandDetector& detector, const std::vector<int>& pileCodes,
                std::vector<int>& remaining, const std::array<int, 5>& modHand,
                const HoldPattern& pattern, int bet) {
    if (remaining.empty()) remaining = pileCodes;
    std::vector<int> held;
    for (int i = 0; i < 5; ++i) {
        if (pattern[i] == 1) held.push_back(modHand[i]);
    }
    std::vector<int> values;
    for (int s = 0; s < TrainerSearch::kSamples; ++s) {
        for (int i = static_cast<int>(remaining.size()) - 1; i >= 1; --i) {
            std::swap(remaining[i], remaining[random.Range(0, i)]);
        }
        std::vector<int> tmpHand(held);
        for (std::size_t k = 0; tmpHand.size() < 5; ++k) tmpHand.push_back(remaining[k]);
        std::array<int, 5> codes{};
        std::copy(tmpHand.begin(), tmpHand.end(), codes.begin());
        values.push_back(detector.GetCoinValueForHand(codes, bet));
    }
    std::vector<int> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    int sum = 0;
    for (int k = TrainerSearch::kTrim; k < TrainerSearch::kSamples - TrainerSearch::kTrim; ++k)
        sum += sorted[k];
    return sum;
}

void BM_TrainerStepLiteral(benchmark::State& state) {
    const Deal& d = DeucesDeal();
    Random::Seed(1);
    HandDetector detector;
    detector.SetPaytable(d.paytable.get());
    std::vector<int> pileCodes;
    for (const Card& c : d.pile) pileCodes.push_back(c.Code());
    std::array<int, 5> modHand{};
    for (int i = 0; i < 5; ++i) modHand[i] = d.hand[i].Code();
    std::vector<int> remaining;
    TrainerRandom random(1);
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiteralStep(random, detector, pileCodes, remaining, modHand,
                                             TrainerSearch::PatternAt(index), 5));
        index = (index + 1) % TrainerSearch::kPatternCount;
    }
}
BENCHMARK(BM_TrainerStepLiteral)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vp

BENCHMARK_MAIN();
