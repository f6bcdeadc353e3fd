#include "Halyard/PlatformStringManager.h"

#include "Halyard/ArgumentException.h"
#include "Halyard/CurrentPlatform.h"

namespace vp {

PlatformStringManager& PlatformStringManager::instance() {
    static PlatformStringManager manager;
    return manager;
}

void PlatformStringManager::Init(const PlatformStringConfiguration& configuration) {
    stringsInConfiguration.clear();
    platformStrings.clear();
    const std::string& platform = CurrentPlatform::instance().platform();
    for (const PlatformStringData& row : configuration.stringData) {
        stringsInConfiguration.emplace(CurrentPlatform::IOS, row.stringIOS);
        stringsInConfiguration.emplace(CurrentPlatform::ANDROID, row.stringAndroid);
        stringsInConfiguration.emplace(CurrentPlatform::FIREOS, row.stringFireOS);
        stringsInConfiguration.emplace(CurrentPlatform::EDITOR, row.stringIOS);
        const auto value = stringsInConfiguration.find(platform)->second;
        stringsInConfiguration.clear();
        if (!platformStrings.emplace(row.id, value).second) {
            throw ArgumentException(
                "An item with the same key has already been added. Key: " + row.id, "key");
        }
    }
}

std::string PlatformStringManager::GetString(std::string_view stringID) const {
    const auto it = platformStrings.find(stringID);
    if (it == platformStrings.end()) {
        throw ArgumentException(
            "stringID " + std::string(stringID) + " not found. Check PlatformStringConfiguration.",
            "stringID");
    }
    return it->second;
}

}  // namespace vp
