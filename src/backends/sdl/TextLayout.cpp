/*
 * Breaks styled runs into words, spaces and line breaks, wraps them greedily at one font size and
 * draws the lines onto a canvas. Render calls Layout, which repeats LayoutAt at falling sizes
 * until the block fits. Measuring and drawing both choose fonts through FontFor, so drawn pieces
 * match their measured widths. Pieces keep only the index of their run, so Render looks up style
 * and colour in the same runs it laid out.
 */
#include "backends/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace vp::sdl {

namespace {

// A word, a run of spaces or a line break, within one run.
struct Token {
    enum class Kind { Word, Space, Break };
    Kind kind = Kind::Word;
    std::string text;
    std::size_t run = 0;
};

// Each run is split on its own, so a word that changes style midway becomes two Word tokens with
// no Space between them; LayoutAt relies on that to keep them together.
std::vector<Token> Tokenize(const std::vector<StyledRun>& runs) {
    std::vector<Token> out;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({Token::Kind::Break, "", r});
                ++i;
            } else if (s[i] == '\r') {
                // Dropped, so "\r\n" gives a single Break.
                ++i;
            } else if (s[i] == ' ' || s[i] == '\t') {
                std::size_t j = i;
                while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
                out.push_back({Token::Kind::Space, std::string(j - i, ' '), r});
                i = j;
            } else {
                std::size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r')
                    ++j;
                out.push_back({Token::Kind::Word, s.substr(i, j - i), r});
                i = j;
            }
        }
    }
    return out;
}

// A null font, empty text or a failed measurement counts as zero width.
int Measure(TTF_Font* font, const std::string& text) {
    if (font == nullptr || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

// Falls back to the regular face when the styled one is unavailable; the result can still be null,
// so callers check it.
TTF_Font* TextLayout::FontFor(const StyledRun& run, int size) {
    const FontFace face = run.bold ? (run.italic ? FontFace::BoldItalic : FontFace::Bold)
                                   : (run.italic ? FontFace::Italic : FontFace::Regular);
    TTF_Font* f = fonts_.Get(face, size);
    return f != nullptr ? f : fonts_.Get(FontFace::Regular, size);
}

TextLayoutResult TextLayout::LayoutAt(const std::vector<StyledRun>& runs, int width, int size) {
    TextLayoutResult result;
    result.fontSize = size;
    TTF_Font* regular = fonts_.Get(FontFace::Regular, size);
    result.lineHeight = regular != nullptr ? TTF_FontLineSkip(regular) : size;

    LaidOutLine line;
    int pendingSpace = 0;  // width of spaces waiting for the next word on this line
    auto finish = [&] {
        result.lines.push_back(std::move(line));
        line = {};
        pendingSpace = 0;
    };
    for (const Token& t : Tokenize(runs)) {
        if (t.kind == Token::Kind::Break) {
            finish();
            continue;
        }
        const int w = Measure(FontFor(runs[t.run], size), t.text);
        if (t.kind == Token::Kind::Space) {
            // Spaces only count between words of one line.
            if (!line.pieces.empty()) pendingSpace += w;
            continue;
        }
        // With width 100, a line at 80, a space of 10 and a word of 30, 120 exceeds 100 and the
        // word opens a new line at x 0, the space discarded by finish. A glued piece never wraps,
        // and a word wider than the box stands alone; Layout sees either as a line that is too
        // wide.
        const bool glued = !line.pieces.empty() && pendingSpace == 0;  // a word split by runs
        if (!line.pieces.empty() && !glued && line.width + pendingSpace + w > width) finish();
        line.width += pendingSpace;
        pendingSpace = 0;
        line.pieces.push_back({t.text, t.run, line.width, w});
        line.width += w;
    }
    // The last line has no Break to close it. Empty text still yields one empty line, so the
    // result always has at least one.
    if (!line.pieces.empty() || result.lines.empty()) finish();
    // A trailing empty line from a final "\n" takes no room.
    while (result.lines.size() > 1 && result.lines.back().pieces.empty()) result.lines.pop_back();
    return result;
}

TextLayoutResult TextLayout::Layout(const std::vector<StyledRun>& runs, const TextBox& box) {
    const int asked = std::max(1, static_cast<int>(std::lround(box.fontPixels)));
    const int smallest = std::max(1, asked / 2);
    TextLayoutResult r;
    // An asked size of 28 tries 28, 25, 22, 19, 17, 15 and 14. Truncation makes each step at least
    // one pixel smaller, and the clamp makes the loop land exactly on smallest, where it ends even
    // without a fit.
    for (int size = asked;; size = std::max(smallest, static_cast<int>(size * 0.9f))) {
        r = LayoutAt(runs, box.width, size);
        int widest = 0;
        for (const auto& l : r.lines) widest = std::max(widest, l.width);
        const int height = static_cast<int>(r.lines.size()) * r.lineHeight;
        // One line may stand a little proud of a tight box; the font's line gap is air.
        const int slack = r.lines.size() == 1 ? r.lineHeight / 4 : 0;
        r.fits = widest <= box.width && height <= box.height + slack;
        if (r.fits || size == smallest) break;
    }
    return r;
}

SurfacePtr TextLayout::Render(const std::vector<StyledRun>& runs, const TextBox& box) {
    if (box.width <= 0 || box.height <= 0) return nullptr;
    const TextLayoutResult r = Layout(runs, box);
    Canvas canvas(box.width, box.height);
    const int blockHeight = static_cast<int>(r.lines.size()) * r.lineHeight;
    // Negative when the block is taller than the box, which splits the overflow evenly between top
    // and bottom.
    int top = (box.height - blockHeight) / 2;
    for (const LaidOutLine& line : r.lines) {
        int left = 0;
        if (box.align == TextAlign::Center) left = (box.width - line.width) / 2;
        if (box.align == TextAlign::Right) left = box.width - line.width;
        for (const auto& piece : line.pieces) {
            const StyledRun& run = runs[piece.run];
            TTF_Font* font = FontFor(run, r.fontSize);
            // Such a piece was also measured as zero wide, so skipping it leaves no gap.
            if (font == nullptr) continue;
            // Faces of one size share the line: align them on the regular face's baseline.
            TTF_Font* regular = fonts_.Get(FontFace::Regular, r.fontSize);
            const int baseline = regular != nullptr ? TTF_FontAscent(regular) : 0;
            // With a regular ascent of 26 and a bold one of 28, the bold piece moves up 2 pixels.
            const int shift = baseline - TTF_FontAscent(font);
            canvas.DrawMaskAt(LineMask(font, piece.text), left + piece.x, top + shift, run.colour);
        }
        top += r.lineHeight;
    }
    return canvas.ToSurface();
}

}  // namespace vp::sdl
