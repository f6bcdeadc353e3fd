/*
 * Reads a script file into JSON and checks its size, syntax, outer type and depth in that order,
 * stopping at the first failure with a one-line error.
 */
#include "backends/headless/ScriptFile.h"

#include <nlohmann/json.hpp>

#include "base/PrintableText.h"
#include "base/SmallFile.h"
#include "engine/JsonExcerpt.h"

namespace vp {

bool LoadScriptFile(const std::string& path, nlohmann::json& steps, std::string& error) {
    const std::string shown = PrintableText(path, 200);
    const SmallFile file = ReadSmallFile(path, kMaxScriptFileBytes);
    if (file.problem == SmallFile::Problem::TooLarge) {
        error = shown + " is too large to be a script (" + file.Why(kMaxScriptFileBytes) + ")";
        return false;
    }
    if (!file.ok()) {
        error = "cannot read " + shown + ": " + file.Why(kMaxScriptFileBytes);
        return false;
    }
    try {
        // The last two arguments make the parser throw on bad syntax and skip comments. From here
        // on steps is overwritten, even if a later check returns false, so its content counts only
        // when the result is true.
        steps = nlohmann::json::parse(file.text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        error = shown + " is not valid JSON: " + PrintableText(e.what(), 200);
        return false;
    }
    if (!steps.is_array()) {
        error = shown + " must hold a JSON list of steps";
        return false;
    }
    if (JsonDepth(steps) > kMaxJsonDepth) {
        error = shown + " is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    return true;
}

}  // namespace vp
