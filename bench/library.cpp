// The game library: the work an edit in the paytable editor starts (a copy's return under
// optimal play at five credits, as the editor's own thread works it out), and reading the
// library with a thousand files of the player's.
//
//     build/bench/bench_library
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "screens/library/GameLibrary.h"
#include "screens/library/ReturnWorker.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

// JACKS OR BETTER with its full house at 9, on 1 thread (as the editor works it out) or 2.
void BM_EditReturn(benchmark::State& state) {
    PaytableDefinition definition =
        PaytableDefinition::Of(*VariantCatalogue::Create("PTJacksOrBetter"));
    for (auto& r : definition.rows)
        if (r.combination == "CCFullHouse") r.pays = {9, 18, 27, 36, 45};
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const ReturnWorker::Result r = ReturnWorker::Analyze(definition, threads);
        benchmark::DoNotOptimize(r.returnValue);
    }
}
BENCHMARK(BM_EditReturn)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 39 games and 1,000 files read and summed up, as the library does when it opens.
void BM_ScanThousandFiles(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vpoker-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path dir(tmpl);
    const PaytableDefinition definition =
        PaytableDefinition::Of(*VariantCatalogue::Create("PTJacksOrBetter"));
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "t%d.json", i);
        std::ofstream(dir / name) << definition.ToFileText();
    }
    for (auto _ : state) {
        const auto entries = GameLibrary::Scan(dir);
        benchmark::DoNotOptimize(entries.size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScanThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp

BENCHMARK_MAIN();
