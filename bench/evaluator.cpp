// Nanoseconds per GetCoinValueForHand call on pre-generated random hands, the production detector
// next to the plain reference of tests/support, for three variants. The "ratio" counter of each
// reference run is its time per call over the production one's in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cards/HandDetector.h"
#include "support/LiteralEvaluator.h"
#include "variants/VariantCatalogue.h"

namespace {

// A power of two, so the benchmark loops can wrap their index with a mask instead of a division:
// 65535 + 1 masked with 65535 gives 0.
constexpr std::size_t kHands = 1 << 16;

// Random five-card hands of the variant's deck, as codes in dealt order.
std::vector<std::array<int, 5>> RandomHands(const vp::Paytable& p, unsigned seed) {
    std::vector<int> deck;
    for (const vp::Card& c : p.deck->cards) deck.push_back(c.Code());
    std::mt19937 rng(seed);
    std::vector<std::array<int, 5>> hands(kHands);
    for (auto& h : hands) {
        // A shuffle cut short after five places: place k swaps with a place from k to the end, so
        // no card repeats within a hand. With 52 cards, k = 0 picks from 0..51 and k = 4 from
        // 4..51. The deck is not put back in order between hands; it stays a permutation, so the
        // next draw is just as even.
        for (int k = 0; k < 5; ++k) {
            std::uniform_int_distribution<int> pick(k, static_cast<int>(deck.size()) - 1);
            std::swap(deck[k], deck[pick(rng)]);
            h[k] = deck[k];
        }
    }
    return hands;
}

struct Setup {
    std::unique_ptr<vp::Paytable> paytable;
    std::vector<std::array<int, 5>> hands;
};

// Builds a variant's setup on first request and keeps it until the program ends, so both sides are
// timed on the same hands. Map nodes do not move, so a returned reference stays valid when other
// variants are added.
const Setup& SetupFor(const std::string& name) {
    static std::map<std::string, Setup> setups;
    auto it = setups.find(name);
    if (it == setups.end()) {
        Setup s;
        s.paytable = vp::VariantCatalogue::Create(name);
        s.hands = RandomHands(*s.paytable, 12345);
        it = setups.emplace(name, std::move(s)).first;
    }
    return it->second;
}

// The console output, then a summary: ns per call of both sides and their ratio per variant.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Aggregates such as means and failed runs carry no time per call to keep.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // The adjusted time is in the run's own unit, so it goes through seconds: 2 us becomes
            // 2 * 1e9 / 1e6 = 2000 ns. A later run with the same name replaces the earlier figure.
            nsPerCall[r.benchmark_name()] =
                r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
    }
    std::map<std::string, double> nsPerCall;
};

void BM_Production(benchmark::State& state, const std::string& name) {
    const Setup& s = SetupFor(name);
    vp::HandDetector detector;
    // The detector gets a plain pointer; the paytable stays owned by the stored setup, which
    // outlives this function.
    detector.SetPaytable(s.paytable.get());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.GetCoinValueForHand(s.hands[i], 5));
        i = (i + 1) & (kHands - 1);
    }
}

void BM_Reference(benchmark::State& state, const std::string& name) {
    const Setup& s = SetupFor(name);
    const vp::test::LiteralEvaluator reference(*s.paytable);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reference.GetCoinValueForHand(s.hands[i], 5));
        i = (i + 1) & (kHands - 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const std::string name : {"JACKS OR BETTER", "DEUCES WILD", "JOKER POKER"}) {
        // The summary below looks times up by these exact names, so prefixes and variant lists
        // must match in both loops.
        benchmark::RegisterBenchmark(("Production/" + name).c_str(), BM_Production, name);
        benchmark::RegisterBenchmark(("Reference/" + name).c_str(), BM_Reference, name);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-18s %14s %14s %8s\n", "variant", "production ns", "reference ns", "ratio");
    for (const std::string name : {"JACKS OR BETTER", "DEUCES WILD", "JOKER POKER"}) {
        const auto prod = reporter.nsPerCall.find("Production/" + name);
        const auto ref = reporter.nsPerCall.find("Reference/" + name);
        // A command-line filter can leave out either side, and then the variant gets no row.
        if (prod == reporter.nsPerCall.end() || ref == reporter.nsPerCall.end()) continue;
        // The ratio is reference over production: 120 ns against 8 ns prints 15.0.
        std::printf("%-18s %14.1f %14.1f %8.1f\n", name.c_str(), prod->second, ref->second,
                    ref->second / prod->second);
    }
    benchmark::Shutdown();
    return 0;
}
