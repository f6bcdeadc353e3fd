// What a frame of the game screen costs in the window's drawing, at the layout's own size of
// 720 x 1280 with SDL's software renderer (the slowest path a player can get): the table in the
// middle of a round, every element kind on it. Goal: a frame under 4 ms. The figures of one run
// compare with each other; the machine is shared.

#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Offscreen.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/GameCore.h"
#include "platform/desktop/DesktopServices.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

// The game screen after a deal: five cards up, the paytable lit, buttons waiting.
struct Table {
    Table() {
        Log::SetConsoleLevel(LogLevel::Error);
        DesktopServices::Install(EngineContext::Current());
        GameRound::CurrentPaytable = VariantCatalogue::Create("JACKS OR BETTER");
        driver.LoadScreen("game");
        driver.Press("BonusCoinsCloseButton");  // a new player's free coins, offered first
        driver.Press("DealButton");
        driver.Seconds(1.5);
    }
    ~Table() { GameRound::CurrentPaytable.reset(); }
    HeadlessDriver driver;
};

void BM_DrawGameScreen(benchmark::State& state) {
    Table table;
    sdl::Offscreen target(720, 1280);
    for (int i = 0; i < 40; ++i) target.Render(table.driver.GetEngine(), 0);  // all made once
    double t = 0;
    for (auto _ : state) {
        target.Render(table.driver.GetEngine(), t += 1.0 / 60);
        benchmark::DoNotOptimize(target.Surface()->pixels);
    }
    state.counters["textures"] = static_cast<double>(target.Scene().CachedTextureCount());
}
BENCHMARK(BM_DrawGameScreen)->Unit(benchmark::kMillisecond);

// A whole frame as the window loop runs it: the engine's step, then the drawing.
void BM_StepAndDrawGameScreen(benchmark::State& state) {
    Table table;
    sdl::Offscreen target(720, 1280);
    for (int i = 0; i < 40; ++i) target.Render(table.driver.GetEngine(), 0);
    for (auto _ : state) {
        table.driver.Frames(1);
        target.Render(table.driver.GetEngine(), Time::UnscaledElapsed());
    }
}
BENCHMARK(BM_StepAndDrawGameScreen)->Unit(benchmark::kMillisecond);

// A frame whose text changes every time (the WIN counter while credits tick in): the text is
// set again each frame.
void BM_DrawWithChangingText(benchmark::State& state) {
    Table table;
    Element* win = table.driver.Find("WinText");
    sdl::Offscreen target(720, 1280);
    for (int i = 0; i < 40; ++i) target.Render(table.driver.GetEngine(), 0);
    int n = 0;
    for (auto _ : state) {
        win->SetText("WIN " + std::to_string(++n));
        target.Render(table.driver.GetEngine(), n / 60.0);
    }
}
BENCHMARK(BM_DrawWithChangingText)->Unit(benchmark::kMillisecond);

// The first frame, with every card face, picture and text still to be made (start-up).
void BM_FirstFrameCold(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        sdl::Offscreen target(720, 1280);
        target.Render(table.driver.GetEngine(), 0);
    }
}
BENCHMARK(BM_FirstFrameCold)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vp

BENCHMARK_MAIN();
