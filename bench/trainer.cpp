// The trainer's search. One pattern's step (1000 shuffles, 1000 valuations and the sort) has
// to stay well inside a frame: the goal is under 0.5 ms. Measured beside it, in the same run:
// the step drawing every partner from the game's shared generator, a whole search (32 steps and
// the final sort) and the same step written plainly with arrays allocated as it goes. The
// figures at the end are ratios to the step, which hold up on a busy machine where the times
// alone do not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardText.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerRun.h"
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
    if (!d.paytable || !ParseHandLine(cards, *d.paytable->deck, d.hand, error)) {
        std::fprintf(stderr, "bench_trainer: bad deal %s\n", error.c_str());
        std::abort();
    }
    d.pile = PileWithoutHand(*d.paytable->deck, d.hand);
    return d;
}

// 47 codes to draw from, and 48 with the joker.
const Deal& DeucesDeal() {
    static const Deal d = MakeDeal("DEUCES WILD", "2c Jd 7h Js 5c");
    return d;
}
const Deal& JokerDeal() {
    static const Deal d = MakeDeal("JOKER POKER", "X Td 7h Ks 5c");
    return d;
}

// One pattern per iteration, walking through the 32 and starting again (the restart and the
// final sort are left out of the timing).
void StepBench(benchmark::State& state, const Deal& d, RangeGenerator& random) {
    HandDetector detector;
    TrainerSearch search(random, detector);
    search.Begin(*d.paytable, 5, d.hand, d.pile);
    for (auto _ : state) {
        search.StepPattern();
        if (search.PatternsEvaluated() == TrainerSearch::kPatternCount) {
            state.PauseTiming();
            search.Begin(*d.paytable, 5, d.hand, d.pile);
            state.ResumeTiming();
        }
    }
}

void BM_TrainerStep(benchmark::State& state, const Deal& (*deal)()) {
    TrainerRandom random(1);
    StepBench(state, deal(), random);
}
BENCHMARK_CAPTURE(BM_TrainerStep, deuces47, DeucesDeal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrainerStep, joker48, JokerDeal)->Unit(benchmark::kMicrosecond);

// The same step with every partner drawn from the shared generator, one call each.
void BM_TrainerStepSharedGenerator(benchmark::State& state) {
    Random::Seed(1);
    SharedRandomRange random;
    StepBench(state, DeucesDeal(), random);
}
BENCHMARK(BM_TrainerStepSharedGenerator)->Unit(benchmark::kMicrosecond);

// A whole search as the game runs it: the start, 32 steps and the final sort.
void BM_TrainerWholeSearch(benchmark::State& state) {
    const Deal& d = DeucesDeal();
    Random::Seed(1);
    HandDetector detector;
    TrainerRun run(detector);
    float winPerc = 0.0f;
    for (auto _ : state) {
        run.Start(d.pile, d.hand, *d.paytable, 5,
                  [&winPerc](const TrainerResult& r) { winPerc = r.winPerc; });
        while (run.Step()) {
        }
        benchmark::DoNotOptimize(winPerc);
    }
}
BENCHMARK(BM_TrainerWholeSearch)->Unit(benchmark::kMillisecond);

// The step as it reads at first sight: the pile copied into a growing list, the hand being
// valued and the samples in lists made afresh, a sorted copy of the samples, a draw per card.
// It draws from the same kind of generator as the step, so the difference is the arrays and
// the batched draws.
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
            std::swap(remaining[i], remaining[random.Range(0, i + 1)]);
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

// Prints as usual and keeps each benchmark's time per iteration for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            seconds[r.benchmark_name()] =
                r.real_accumulated_time / static_cast<double>(r.iterations);
        }
    }

    void Summary() const {
        const auto step = seconds.find("BM_TrainerStep/deuces47");
        if (step == seconds.end() || step->second <= 0.0) return;
        std::printf("\nstep (47 codes): %.1f us, goal under 500 us: %s\n", step->second * 1e6,
                    step->second < 500e-6 ? "met" : "NOT MET");
        for (const auto& [name, s] : seconds) {
            if (name == step->first) continue;
            std::printf("%-36s %8.2f x the step\n", name.c_str(), s / step->second);
        }
    }

  private:
    std::map<std::string, double> seconds;
};

}  // namespace
}  // namespace vp

int main(int argc, char** argv) {
    // The search's start and end lines would drown the table.
    vp::Log::SetConsoleLevel(vp::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    vp::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
