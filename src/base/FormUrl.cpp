/*
 * Escapes a value byte by byte for a URL-encoded form.
 */
#include "base/FormUrl.h"

namespace vp {

namespace {
bool StaysAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}
}  // namespace

std::string FormUrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case, every byte becoming "%XX".
    out.reserve(value.size() * 3);
    for (const char ch : value) {
        // Plain char may be signed; a negative value would index kHex out of bounds. Byte 0xE9
        // gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (StaysAsIs(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace vp
