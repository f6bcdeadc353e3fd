/*
 * Appends analytics events to a text file as JSON lines. Append builds the line and opens the file
 * on demand; the handle, its path and the name lookup sit in a State object of the current engine
 * context, so separate contexts do not share them. Close ends the current file, and State's
 * destructor closes one that is still open.
 */
#include "platform/desktop/EventsFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/DataDirectory.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

namespace {

struct State {
    std::FILE* file = nullptr;
    std::string path;
    bool failureReported = false;
    EventsFile::NameOfToken nameOfToken;
    ~State() {
        if (file != nullptr) std::fclose(file);
    }
};

State& TheState() {
    return EngineContext::Current().Get<State>();
}

std::string UtcText(Clock::TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // The text takes 20 characters and a terminator, so 21 of the 32 bytes are used.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

void EventsFile::Append(std::string_view provider, std::string_view token,
                        const std::map<std::string, std::string>& params,
                        std::optional<double> value) {
    State& s = TheState();
    const std::string path = DataDirectory::File("events.jsonl").string();
    // A changed data directory gives another path, so the old file is closed first. After a failed
    // open the handle stays null and the next event tries again.
    if (s.file == nullptr || s.path != path) {
        if (s.file != nullptr) std::fclose(s.file);
        s.path = path;
        s.file = std::fopen(path.c_str(), "a");
        if (s.file == nullptr) {
            if (!s.failureReported) Log::Error("Analytics: cannot write " + path);
            s.failureReported = true;
            return;
        }
    }
    nlohmann::json line{{"time", UtcText(Clock::Now())},
                        {"provider", std::string(provider)},
                        {"event", std::string(token)},
                        {"name", s.nameOfToken ? s.nameOfToken(token) : std::string()},
                        {"params", params}};
    if (value) line["value"] = *value;
    const std::string text = line.dump() + "\n";
    // fwrite may only fill the buffer and still report success, so the flush is checked too.
    if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size() ||
        std::fflush(s.file) != 0) {
        if (!s.failureReported) Log::Error("Analytics: cannot write " + path);
        s.failureReported = true;
    }
}

void EventsFile::SetNameOfToken(NameOfToken lookup) {
    TheState().nameOfToken = std::move(lookup);
}

// The name lookup stays set, while the cleared flag lets a later failure be logged again.
void EventsFile::Close() {
    State& s = TheState();
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
    s.path.clear();
    s.failureReported = false;
}

}  // namespace vp
