// Configuration files as --config gives them: any text either reads as a configuration or is
// refused with the framework's configuration exception, whose message names the key. Nothing
// else may escape (the start-up falls back to the built-in file on exactly that exception).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Halyard/FrameworkConfiguration.h"
#include "Halyard/MissingValueInConfigurationException.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vp::Log::SetConsoleLevel(vp::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const vp::FrameworkConfiguration c = vp::ConfigurationFile::Parse(text, "fuzz.json");
        if (c.platformStrings)
            for (const auto& row : c.platformStrings->stringData) (void)row.id.size();
    } catch (const vp::MissingValueInConfigurationException& e) {
        if (std::string_view(e.what()).find(" not found in ") == std::string_view::npos)
            std::abort();
    }
    return 0;
}
