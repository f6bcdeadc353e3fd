/*
 * Estimates the font size at which a text fits its element's box, from fixed average widths
 * instead of a real font. DrawnFontSize strips the markup, then has Set wrap the text at ever
 * smaller sizes until it fits or half the asked size is reached.
 */
#include "engine/TextMeasure.h"

#include <algorithm>
#include <string>

#include "engine/Element.h"
#include "engine/RichText.h"

namespace vp {

namespace {

constexpr float kAdvance = 0.6f;
constexpr float kSpaceAdvance = 0.32f;
constexpr float kLineHeight = 1.17f;

// The code points of a UTF-8 text (continuation bytes are not counted).
float Width(const std::string& text, std::size_t from, std::size_t to, float size) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        w += (c == ' ' || c == '\t' ? kSpaceAdvance : kAdvance) * size;
    }
    return w;
}

struct Block {
    float widest = 0;
    int lines = 0;
};

// Greedy wrapping at spaces, as the window sets text.
Block Set(const std::string& text, float boxWidth, float size) {
    Block b;
    float line = 0;
    // Spaces are held back until a word follows on the same line, so those at a line's start or
    // end add no width.
    float pendingSpace = 0;
    bool lineHasWord = false;
    const auto finish = [&] {
        b.widest = std::max(b.widest, line);
        ++b.lines;
        line = 0;
        pendingSpace = 0;
        lineHasWord = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            finish();
            ++i;
        } else if (c == '\r') {
            ++i;
        } else if (c == ' ' || c == '\t') {
            std::size_t j = i;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
            if (lineHasWord) pendingSpace += Width(text, i, j, size);
            i = j;
        } else {
            std::size_t j = i;
            while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' &&
                   text[j] != '\r')
                ++j;
            const float w = Width(text, i, j, size);
            // At size 10 in a box 20 wide, "ab cd" needs 12 + 3.2 + 12 = 27.2 and becomes two
            // lines. A single word wider than the box is not broken; it shows up in widest and
            // forces a smaller size.
            if (lineHasWord && line + pendingSpace + w > boxWidth) finish();
            line += pendingSpace + w;
            pendingSpace = 0;
            lineHasWord = true;
            i = j;
        }
    }
    if (lineHasWord || b.lines == 0) finish();
    return b;
}

}  // namespace

float TextMeasure::DrawnFontSize(const Element& text) const {
    const float asked = text.FontSize();
    const Vec2 box = text.Size();
    const std::string plain = RichText::Strip(text.Text());
    if (plain.empty() || box.x <= 0 || box.y <= 0 || asked <= 0) return asked;
    // A trailing line break takes no room.
    std::string body = plain;
    while (body.size() > 1 && body.back() == '\n') body.pop_back();
    const float smallest = asked / 2;
    // From 20 the sizes run 20, 18, 16.2 and so on to 10.6, then exactly 10. The max makes the
    // last step land on smallest, which is returned even if the text still does not fit, so the
    // loop ends.
    for (float size = asked;; size = std::max(smallest, size * 0.9f)) {
        const Block b = Set(body, box.x, size);
        const float lineHeight = kLineHeight * size;
        // One line may stand a little proud of a tight box; the font's line gap is air.
        const float slack = b.lines == 1 ? lineHeight / 4 : 0;
        if ((b.widest <= box.x && b.lines * lineHeight <= box.y + slack) || size <= smallest)
            return size;
    }
}

}  // namespace vp
