#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

class EngineContext;

struct PlatformStringData {
    std::string id;
    std::string stringIOS;
    std::string stringAndroid;
    std::string stringFireOS;
};

struct PlatformStringConfiguration {
    std::vector<PlatformStringData> stringData;
};

// Per-platform texts by id, for the current platform (the editor takes the iOS text).
class PlatformStringManager {
  public:
    static PlatformStringManager& instance();

    // Builds the table afresh. A second row with an id already present raises an
    // ArgumentException (a configuration error); the rows before it stay.
    void Init(const PlatformStringConfiguration& configuration);
    // Raises the error Init raises for a repeated id, without building anything.
    static void CheckIds(const PlatformStringConfiguration& configuration);
    // The current platform's text; an id not in the table raises an ArgumentException
    // "stringID <id> not found. Check PlatformStringConfiguration." (parameter "stringID").
    std::string GetString(std::string_view stringID) const;

    bool Has(std::string_view stringID) const {
        return platformStrings.find(stringID) != platformStrings.end();
    }

  private:
    // Each engine context makes its own.
    friend class EngineContext;
    PlatformStringManager() = default;

    std::map<std::string, std::string, std::less<>> stringsInConfiguration;
    std::map<std::string, std::string, std::less<>> platformStrings;
};

}  // namespace vp
