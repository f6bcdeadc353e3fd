#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vp {

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits. nullopt (with an error line
// in the log) when the crypto library refuses MD5, as a FIPS-only configuration does.
std::optional<std::string> Md5Hex(std::string_view bytes);

}  // namespace vp
