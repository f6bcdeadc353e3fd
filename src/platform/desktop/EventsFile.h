#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// The local record of the analytics stand-ins: one JSON line per event in events.jsonl in the
// data directory, flushed per line:
//   {"time":"2026-05-01T10:00:00Z","provider":"attribution","event":"vp0002",
//    "name":"HANDS_PLAYED","params":{"os":"android"},"value":7.0}
// "value" only when the event carries one. A file that cannot be written is reported once and
// the events are dropped; the game goes on.
class EventsFile {
  public:
    using NameOfToken = std::function<std::string(std::string_view token)>;

    static void Append(std::string_view provider, std::string_view token,
                       const std::map<std::string, std::string>& params,
                       std::optional<double> value);
    // Maps a token to its event name for the "name" field (the framework installs the
    // catalogue's lookup); without one, "name" is empty.
    static void SetNameOfToken(NameOfToken lookup);
    // Closes the file; the next event opens it again in the data directory then in use.
    static void Close();
};

}  // namespace vp
