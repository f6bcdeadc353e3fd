#pragma once

#include <string>
#include <string_view>

namespace vp {

// The text with A..Z made a..z and every other byte as it is: for URL schemes, host names and
// other words that compare without case in ASCII only (a locale never changes the result).
std::string Lower(std::string_view text);

}  // namespace vp
