#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vp {

// A short, bounded rendering of a JSON value for messages: nesting below a few levels becomes
// "…", long lists and texts are cut. Unlike dump() it never recurses deeper than its limit, so
// a hostile file nested a million levels deep cannot exhaust the stack.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxLength = 120);

// How deeply a value nests (a scalar is 0, [] is 1), found without recursion. Copying or
// printing a value recurses once per level, so documents from files are checked first.
std::size_t JsonDepth(const nlohmann::json& value);

// Deeper documents are refused: no screen or script needs more than a few dozen levels.
inline constexpr std::size_t kMaxJsonDepth = 128;

}  // namespace vp
