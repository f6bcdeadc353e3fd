// What one headless frame and one screen load cost on a screen the size of the game's: a few
// hundred elements, a component on a third of them, routines waiting and pointer input routed.
// Goals: a frame well under 1 ms, a load well under 50 ms. Compare the figures of one run.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Screen.h"

namespace vp {
namespace {

// Per frame what the game's components do: read input, turn, change a text now and then,
// and keep a waiting routine going.
class Busy : public Component {
  public:
    void Awake() override { RegisterHandler("Nothing", [] {}); }
    void Start() override { StartRoutine(Pulse()); }
    void Update() override {
        element().rect.rotation -= 5.0f;
        if (Input::GetBackKeyDown()) element().SetText("back");
        if (++frames_ % 30 == 0) element().SetText(std::to_string(frames_));
    }
    void OnPointerEnter(const PointerEvent&) override { element().SetFlag("isBlinking", true); }

  private:
    Routine Pulse() {
        while (true) {
            co_await Wait(0.1);
            element().SetAlpha(element().Alpha() > 0.5f ? 0.4f : 1.0f);
        }
    }
    int frames_ = 0;
};

// A screen of `rows` rows under a canvas, each a picture holding a button with a label and a
// text; every row's picture carries a Busy component.
std::string ScreenText(int rows) {
    nlohmann::json list = nlohmann::json::array();
    for (int r = 0; r < rows; ++r) {
        list.push_back(
            {{"name", "Row" + std::to_string(r)},
             {"kind", "picture"},
             {"anchor", "top"},
             {"position", {0, -20 - 10 * r}},
             {"size", {680, 10}},
             {"color", "#20402080"},
             {"components", {{{"type", "Busy"}}}},
             {"children",
              {{{"name", "Button"},
                {"kind", "button"},
                {"anchor", "left"},
                {"position", {60, 0}},
                {"size", {100, 10}},
                {"onClick", "Busy.Nothing"},
                {"children", {{{"name", "Text"}, {"kind", "text"}, {"text", "BET"}}}}},
               {{"name", "Label"},
                {"kind", "text"},
                {"text", "<color=black>ROYAL FLUSH</color>"},
                {"fontSize", 20}}}}});
    }
    const nlohmann::json doc = {
        {"elements", {{{"name", "Canvas"}, {"anchor", "stretch"}, {"children", list}}}}};
    return doc.dump();
}

void Register() {
    static const bool once = [] {
        ComponentRegistry::Register<Busy>("Busy");
        return true;
    }();
    (void)once;
}

void BM_Frame(benchmark::State& state) {
    Register();
    const int rows = static_cast<int>(state.range(0));
    const std::string text = ScreenText(rows);
    HeadlessDriver driver;
    driver.GetEngine().SetScreen(ScreenLoader::LoadText("bench", text, "bench.json"));
    driver.Frames(2);
    int frame = 0;
    for (auto _ : state) {
        // A finger sliding over the rows: every frame routes a move and hit-tests.
        Input::PointerMove({360.0f, 1260.0f - static_cast<float>((frame++ * 7) % 1200)});
        driver.Frames(1);
    }
    state.counters["elements"] = static_cast<double>(rows * 4 + 1);
    state.counters["routines"] = static_cast<double>(driver.GetEngine().RunningRoutineCount());
}
BENCHMARK(BM_Frame)->Arg(25)->Arg(75)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_LoadScreen(benchmark::State& state) {
    Register();
    const int rows = static_cast<int>(state.range(0));
    const std::string text = ScreenText(rows);
    HeadlessDriver driver;
    for (auto _ : state) {
        driver.GetEngine().SetScreen(ScreenLoader::LoadText("bench", text, "bench.json"));
        benchmark::DoNotOptimize(driver.GetEngine().CurrentScreen());
    }
    state.counters["elements"] = static_cast<double>(rows * 4 + 1);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScreen)->Arg(25)->Arg(75)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_LoadDemoFile(benchmark::State& state) {
    HeadlessDriver driver;
    for (auto _ : state) driver.GetEngine().LoadScreenNow("demo");
}
BENCHMARK(BM_LoadDemoFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp

BENCHMARK_MAIN();
