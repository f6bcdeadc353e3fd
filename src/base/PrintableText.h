#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vp {

// Outside text (a name typed on the command line, a value read from a file or the store) made
// safe to echo on one line of a terminal or the log: control characters, C1 controls, the
// direction overrides and bytes that are not UTF-8 are shown escaped ("\n", "\x1b", "\u202e"),
// the rest as it is. Longer than maxBytes, it is cut at a character and ends with "..." and its
// full size, so that a megabyte of input gives a short line.
std::string PrintableText(std::string_view text, std::size_t maxBytes = 120);

// The same without cutting (log lines, whose makers bound them).
std::string EscapedText(std::string_view text);

}  // namespace vp
