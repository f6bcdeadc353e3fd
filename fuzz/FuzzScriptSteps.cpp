// Script steps as `vpoker script` reads them, played on the game screen: any JSON list of steps
// runs to its report (bad steps fail with a message, the run goes on) without crashing, hanging
// or losing the bankroll's place in the store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "Halyard/PrefKeys.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/headless/ScriptRunner.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/GameRound.h"
#include "game/Money.h"
#include "platform/desktop/DesktopServices.h"

namespace {

// Game time one input may ask for; more only slows the search down.
constexpr double kMaxSecondsPerInput = 30.0;

// The frames and seconds a list of steps asks for, so that long waits can be skipped.
double AskedSeconds(const nlohmann::json& steps, double frame) {
    double total = 0.0;
    for (const auto& step : steps) {
        if (!step.is_object()) continue;
        if (const auto w = step.find("wait"); w != step.end() && w->is_number())
            total += w->get<double>();
        if (const auto f = step.find("frames"); f != step.end() && f->is_number())
            total += f->get<double>() * frame;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vp::Log::SetConsoleLevel(vp::LogLevel::Error);
    vp::DesktopServices::Install(vp::EngineContext::Default());
    vp::Preferences::OpenInMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json steps = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (!steps.is_array() || steps.size() > 64) return 0;
    vp::HeadlessDriver driver;
    if (!(AskedSeconds(steps, driver.StepSeconds()) <= kMaxSecondsPerInput)) return 0;
    vp::Preferences::OpenInMemory();
    vp::GameRound::CurrentPaytable.reset();
    vp::Random::Seed(1);
    nlohmann::json run = nlohmann::json::array({{{"screen", "game"}}});
    for (const auto& step : steps) run.push_back(step);
    vp::ScriptRunner runner(driver);
    const vp::ScriptRunner::Report report = runner.Run(run);
    if (report.steps.size() < run.size()) std::abort();
    (void)vp::ScriptRunner::Format(report);
    (void)vp::ScriptRunner::ToJson(report).dump();
    // The bankroll in play is always the one in the store.
    const auto stored = vp::ParseBankroll(vp::PrefKeys::coins.Get());
    if (stored && *stored != vp::GameRound::coins) std::abort();
    return 0;
}
