#pragma once

#include <string>
#include <vector>

#include "backends/sdl/Canvas.h"
#include "backends/sdl/Fonts.h"
#include "backends/sdl/SdlHandles.h"

namespace vp::sdl {

// A stretch of text in one look, as the rich-text markup gives it.
struct StyledRun {
    std::string text;
    Rgba colour;
    bool bold = false;
    bool italic = false;
};

enum class TextAlign { Left, Center, Right };

// The box a text is set in, in pixels, and the size it asks for.
struct TextBox {
    int width = 0;
    int height = 0;
    float fontPixels = 28;
    TextAlign align = TextAlign::Center;
};

// One laid-out line: pieces with their pen positions, relative to the line's left edge.
struct LaidOutLine {
    struct Piece {
        std::string text;
        std::size_t run = 0;
        int x = 0;
        int width = 0;
    };
    std::vector<Piece> pieces;
    int width = 0;
};

struct TextLayoutResult {
    std::vector<LaidOutLine> lines;
    int fontSize = 0;    // after any shrinking
    int lineHeight = 0;  // pixels between baselines
    bool fits = true;    // false when even the smallest size overflows the box
};

// Sets rich text in a box: words wrap at spaces to the box width, "\n" breaks a line, the block
// is centred vertically and aligned horizontally. A text too large for its box is set smaller,
// down to half the asked size, before it is allowed to overflow (and is then clipped).
class TextLayout {
  public:
    explicit TextLayout(FontCache& fonts) : fonts_(fonts) {}

    TextLayoutResult Layout(const std::vector<StyledRun>& runs, const TextBox& box);
    // The text drawn into a surface the size of the box (transparent where there is no ink).
    // Null when the box is empty.
    SurfacePtr Render(const std::vector<StyledRun>& runs, const TextBox& box);

  private:
    TTF_Font* FontFor(const StyledRun& run, int size);
    TextLayoutResult LayoutAt(const std::vector<StyledRun>& runs, int width, int size);

    FontCache& fonts_;
};

}  // namespace vp::sdl
