#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backends/sdl/Canvas.h"
#include "backends/sdl/Fonts.h"
#include "backends/sdl/SdlHandles.h"
#include "cards/Card.h"

namespace vp::sdl {

// The card pictures, drawn by code at any size: the 57 faces named as the card-face table
// names them ("SpadeTwo".."SpadeAce", "SpadeWildTwo", the same for Heart, Diamond and Club,
// and "Joker") and the back, "CardBack".
class CardArt {
  public:
    static constexpr std::string_view kBackName = "CardBack";

    struct Face {
        Suit suit = Suit::Spade;
        Value value = Value::Nothing;  // Nothing: the back
    };

    explicit CardArt(FontCache& fonts) : fonts_(fonts) {}

    // The 57 face names in table order, then "CardBack".
    static const std::vector<std::string>& PictureNames();
    // The picture name of a card; the joker is "Joker" whatever its suit, Nothing the back.
    static std::string FaceName(Suit suit, Value value);
    // The card a picture name stands for; empty for names that are not card pictures.
    static std::optional<Face> Parse(std::string_view name);
    static bool IsCardPicture(std::string_view name) { return Parse(name).has_value(); }

    // Draws the named picture at w x h pixels (transparent outside the rounded corners). Null
    // for names that are not card pictures. Below about 90 pixels wide the faces switch to a
    // compact layout (large index, one large pip) that stays readable.
    SurfacePtr Render(std::string_view name, int w, int h);
    void Paint(Canvas& canvas, const Face& face);

  private:
    friend class CardPainter;
    // Text cropped to its ink, at the font size where `reference` inks inkHeight pixels.
    const Mask& Glyph(FontFace face, std::string_view text, std::string_view reference,
                      float inkHeight);

    FontCache& fonts_;
    std::map<std::tuple<FontFace, std::string, int>, Mask> masks_;
    std::map<std::tuple<FontFace, std::string, int>, int> sizes_;
};

}  // namespace vp::sdl
