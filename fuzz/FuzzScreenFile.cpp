// Screen files: any text loads (a broken one as the error screen) without throwing, and the
// loaded screen runs a few frames on the headless engine, with its components and handlers,
// without anything escaping the frame loop.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "platform/desktop/DesktopServices.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vp::Log::SetConsoleLevel(vp::LogLevel::Error);
    vp::DesktopServices::Install(vp::EngineContext::Default());
    vp::Preferences::OpenInMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto screen = vp::ScreenLoader::LoadText("fuzz", text, "fuzz.json");
    if (screen->LoadFailed() && screen->Problems().empty()) __builtin_trap();
    vp::HeadlessDriver driver;
    driver.GetEngine().SetScreen(std::move(screen));
    driver.Frames(3);
    // Every visible element is reached once, in drawing order.
    std::size_t visible = 0;
    driver.GetEngine().ForEachVisible([&](const vp::Element&) { ++visible; });
    (void)visible;
    return 0;
}
