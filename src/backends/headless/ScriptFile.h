#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vp {

// Scripts (the steps of vpoker script and screenshot --script) are small; a file larger than
// this is none.
inline constexpr std::size_t kMaxScriptFileBytes = 8 * 1024 * 1024;

// Reads a script file for ScriptRunner: a JSON list of steps (comments allowed), at most
// kMaxScriptFileBytes long and nested at most kMaxJsonDepth deep. False with one line that
// names the file when it is not that.
bool LoadScriptFile(const std::string& path, nlohmann::json& steps, std::string& error);

}  // namespace vp
