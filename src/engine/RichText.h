#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace vp {

// A stretch of text with one look.
struct TextRun {
    std::string text;
    std::optional<Color> color;  // nullopt: the element's own colour
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Texts with markup: <color=black>..</color>, <color=#rrggbb>..</color> or #rrggbbaa, and
// <b>..</b>, <i>..</i>, which nest. A tag that is not understood, or a closing tag with no
// opening one, stays in the text as written; tags left open run to the end.
class RichText {
  public:
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without its markup.
    static std::string Strip(std::string_view text);
};

}  // namespace vp
