#pragma once

#include <string>
#include <string_view>

namespace vp {

// application/x-www-form-urlencoded escaping of one value: ASCII letters, digits and "*-._"
// stay, a space becomes "+", every other byte (UTF-8 bytes included) becomes "%XX" with
// upper-case hexadecimal digits.
std::string FormUrlEncode(std::string_view value);

}  // namespace vp
