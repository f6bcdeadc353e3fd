// The engine services on the game's paths: the shuffle's range draw (a trainer search makes about
// 32,000 per deal), store reads and committed writes (every bankroll change writes "coins"), and
// the culture's date text and money formats. Compare within one run: the machines are shared.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"

namespace {

// The trainer's draw: a partner in 0..i for i from 46 down to 1, as in its shuffle.
void BM_RandomRangeShuffleDraws(benchmark::State& state) {
    vp::Random::Seed(1);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 46; i >= 1; --i) sum += vp::Random::Range(0, i + 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 46);
}
BENCHMARK(BM_RandomRangeShuffleDraws);

// The same draws on the generator held by reference, as the trainer's loop does.
void BM_RandomGeneratorShuffleDraws(benchmark::State& state) {
    vp::Random::Seed(1);
    vp::RandomGenerator& rng = vp::Random::Shared();
    for (auto _ : state) {
        int sum = 0;
        for (int i = 46; i >= 1; --i) sum += rng.Range(0, i + 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 46);
}
BENCHMARK(BM_RandomGeneratorShuffleDraws);

// The same draws through the standard library's distribution, as a yardstick.
void BM_StdUniformIntShuffleDraws(benchmark::State& state) {
    std::mt19937_64 engine(1);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 46; i >= 1; --i) sum += std::uniform_int_distribution<int>(0, i)(engine);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 46);
}
BENCHMARK(BM_StdUniformIntShuffleDraws);

std::filesystem::path BenchStorePath() {
    return std::filesystem::temp_directory_path() /
           ("vpoker-bench-" + std::to_string(::getpid()) + ".sqlite");
}

void RemoveStore(const std::filesystem::path& p) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(p.string() + suffix, ec);
}

void BM_StoreReadInt(benchmark::State& state) {
    const auto path = BenchStorePath();
    {
        vp::PreferenceStore store;
        if (state.range(0) != 0) store.Open(path);
        store.SetInt("coinsPerBet", 25);
        for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("coinsPerBet"));
    }
    RemoveStore(path);
}
BENCHMARK(BM_StoreReadInt)->Arg(0)->Arg(1)->ArgName("file");

// Each write is committed and synced before it returns.
void BM_StoreWriteCoins(benchmark::State& state) {
    const auto path = BenchStorePath();
    {
        vp::PreferenceStore store;
        if (state.range(0) != 0) store.Open(path);
        long long coins = 2000;
        for (auto _ : state) store.SetString("coins", std::to_string(++coins));
    }
    RemoveStore(path);
}
BENCHMARK(BM_StoreWriteCoins)->Arg(0)->Arg(1)->ArgName("file");

void BM_CultureFormatDateTime(benchmark::State& state) {
    vp::Culture::Set("en-US");
    const auto t = vp::Clock::Now();
    for (auto _ : state) benchmark::DoNotOptimize(vp::Culture::FormatDateTime(t));
}
BENCHMARK(BM_CultureFormatDateTime);

void BM_CultureParseDateTime(benchmark::State& state) {
    vp::Culture::Set("en-US");
    const std::string text = vp::Culture::FormatDateTime(vp::Clock::Now());
    for (auto _ : state) benchmark::DoNotOptimize(vp::Culture::ParseDateTime(text));
}
BENCHMARK(BM_CultureParseDateTime);

void BM_CultureFormatCurrency(benchmark::State& state) {
    vp::Culture::Set("de-DE");
    double amount = 20.0;
    for (auto _ : state) benchmark::DoNotOptimize(vp::Culture::FormatCurrency(amount += 0.05));
}
BENCHMARK(BM_CultureFormatCurrency);

}  // namespace

BENCHMARK_MAIN();
