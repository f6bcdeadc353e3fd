/*
 * Lowercases a copy byte by byte, so UTF-8 sequences pass unchanged.
 */
#include "base/AsciiCase.h"

namespace vp {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

}  // namespace vp
