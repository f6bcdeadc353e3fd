/*
 * Builds a table from id to text for the current platform and answers lookups from it. Init has to
 * run before GetString, which throws for every id while the table is empty. CheckIds walks the
 * rows in the same order as Init, so both report the same repeated id.
 */
#include "Halyard/PlatformStringManager.h"

#include <set>

#include "Halyard/ArgumentException.h"
#include "Halyard/CurrentPlatform.h"
#include "engine/EngineContext.h"

namespace vp {

namespace {

ArgumentException RepeatedId(const std::string& id) {
    return ArgumentException("An item with the same key has already been added. Key: " + id, "key");
}

}  // namespace

void PlatformStringManager::CheckIds(const PlatformStringConfiguration& configuration) {
    // The views point into the configuration's own strings, which outlive this call.
    std::set<std::string_view> seen;
    for (const PlatformStringData& row : configuration.stringData)
        if (!seen.insert(row.id).second) throw RepeatedId(row.id);
}

PlatformStringManager& PlatformStringManager::instance() {
    return EngineContext::Current().Get<PlatformStringManager>();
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
        // The platform has to be one of the four keys just filled in, as the result of find is
        // used directly.
        const auto value = stringsInConfiguration.find(platform)->second;
        // emplace keeps an existing entry, so without this clear every later row would get the
        // first row's text.
        stringsInConfiguration.clear();
        if (!platformStrings.emplace(row.id, value).second) throw RepeatedId(row.id);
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
