/*
 * Reports which platform the program runs on and what the machine is called. The platform is fixed
 * when the code is built, while the model is read from system files at the first request and then
 * kept. Overrides sit in fields of their own beside the detected model, so lifting one brings the
 * real answer back without reading the files again. One mutex guards them all.
 */
#include "engine/PlatformInfo.h"
#include "engine/EngineContext.h"

#include <fstream>
#include <mutex>

namespace vp {

namespace {

constexpr const char* kUnknownModel = "Desktop PC";

struct PlatformState {
    std::mutex mutex;
    std::optional<RuntimePlatform> platform;
    std::optional<std::string> model;
    std::optional<std::string> detectedModel;
};

PlatformState& State() {
    return EngineContext::Current().Get<PlatformState>();
}

// The first line of a small text file, without surrounding blanks and NULs; "" when unreadable.
std::string ReadLine(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string line;
    std::getline(in, line);
    // Bounds the result; the cut comes before the trimming, so leading blanks count towards the
    // 256 bytes.
    if (line.size() > 256) line.resize(256);
    // NUL is among the blanks because device tree strings end with one, which getline keeps as
    // part of the line.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; };
    while (!line.empty() && blank(line.back())) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && blank(line[start])) ++start;
    return line.substr(start);
}

// Firmware that leaves the product name to the builder fills it with one of these.
bool IsPlaceholder(const std::string& s) {
    // The match is exact and case-sensitive, which is why one phrase is listed in two spellings.
    for (const char* p : {"To be filled by O.E.M.", "To Be Filled By O.E.M.", "System Product Name",
                          "Default string", "Not Specified", "None"}) {
        if (s == p) return true;
    }
    return s.empty();
}

std::string DetectModel() {
    for (const char* path :
         {"/sys/class/dmi/id/product_name", "/sys/firmware/devicetree/base/model"}) {
        std::string m = ReadLine(path);
        // An unreadable file gives "", which counts as a placeholder too, so the device tree is
        // tried next and the fixed name comes last.
        if (!IsPlaceholder(m)) return m;
    }
    return kUnknownModel;
}

}  // namespace

RuntimePlatform PlatformInfo::Platform() {
    PlatformState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.platform) return *s.platform;
#if defined(__linux__)
    return RuntimePlatform::LinuxPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::Editor;
#endif
}

std::string PlatformInfo::DeviceModel() {
    PlatformState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.model) return *s.model;
    // Runs under the lock, so two threads asking at once do not both read the files. The fallback
    // name is kept as well.
    if (!s.detectedModel) s.detectedModel = DetectModel();
    return *s.detectedModel;
}

void PlatformInfo::SetPlatformOverride(std::optional<RuntimePlatform> p) {
    PlatformState& s = State();
    std::lock_guard lock(s.mutex);
    s.platform = p;
}

void PlatformInfo::SetDeviceModelOverride(std::optional<std::string> m) {
    PlatformState& s = State();
    std::lock_guard lock(s.mutex);
    s.model = std::move(m);
}

const char* PlatformInfo::Name(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Editor:
            return "Editor";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Editor";
}

}  // namespace vp
