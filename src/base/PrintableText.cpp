#include "base/PrintableText.h"

#include <algorithm>
#include <cstdint>

namespace vp {

namespace {

// The length of the UTF-8 sequence at text[i] and its code point; 0 when it is not one.
std::size_t Utf8At(std::string_view text, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xe0) == 0xc0 && b >= 0xc2) {
        n = 2;
        cp = b & 0x1f;
    } else if ((b & 0xf0) == 0xe0) {
        n = 3;
        cp = b & 0x0f;
    } else if ((b & 0xf8) == 0xf0 && b <= 0xf4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

// Code points a terminal acts on rather than shows: C1 controls, and the marks that reorder
// the text around them.
bool Hidden(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9f) || (cp >= 0x202a && cp <= 0x202e) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200e || cp == 0x200f || cp == 0x061c;
}

void AppendHex(std::string& out, const char* prefix, std::uint32_t v, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int d = digits - 1; d >= 0; --d) out += kHex[(v >> (4 * d)) & 0xf];
}

// Appends the character at text[i] as it is shown; returns its length in the input.
std::size_t AppendShown(std::string& out, std::string_view text, std::size_t i) {
    char32_t cp = 0;
    const std::size_t n = Utf8At(text, i, cp);
    if (n == 0) {
        AppendHex(out, "\\x", static_cast<unsigned char>(text[i]), 2);
        return 1;
    }
    if (n == 1) {
        switch (cp) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (cp < 0x20 || cp == 0x7f) {
                    AppendHex(out, "\\x", cp, 2);
                } else {
                    out += static_cast<char>(cp);
                }
        }
        return 1;
    }
    if (Hidden(cp)) {
        AppendHex(out, "\\u", cp, 4);
    } else {
        out.append(text.substr(i, n));
    }
    return n;
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    for (std::size_t i = 0; i < text.size();) {
        std::string next;
        const std::size_t n = AppendShown(next, text, i);
        if (out.size() + next.size() > maxBytes) {
            return out + "... (" + std::to_string(text.size()) + " bytes)";
        }
        out += next;
        i += n;
    }
    return out;
}

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) i += AppendShown(out, text, i);
    return out;
}

}  // namespace vp
