#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace vp {

// Reading a component's screen-file fields: a missing or mistyped field keeps the default
// (and a mistyped one is logged, naming the field).
std::string ReadString(const nlohmann::json& fields, std::string_view key, std::string fallback);
float ReadFloat(const nlohmann::json& fields, std::string_view key, float fallback);
int ReadInt(const nlohmann::json& fields, std::string_view key, int fallback);
bool ReadBool(const nlohmann::json& fields, std::string_view key, bool fallback);
Color ReadColor(const nlohmann::json& fields, std::string_view key, Color fallback);
std::vector<std::string> ReadStrings(const nlohmann::json& fields, std::string_view key);
std::vector<long long> ReadIntegers(const nlohmann::json& fields, std::string_view key);

}  // namespace vp
