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

namespace vp::sdl {

// How one card picture looks: what the painter draws, with no idea of the game's cards.
struct CardFace {
    enum class Look { Back, Number, Court, Ace, Wild, Joker };
    Look look = Look::Back;
    std::string rank;         // the index text ("10", "K"); a number's pips are as many
    std::string suit;         // the suit's symbol ("\u2660")
    bool red = false;         // the suit's colour
    std::string figure;       // a court's figure symbol
    float pipHeight = 0.38f;  // an ace's one pip, as a share of the card's height
};

// The card pictures by name, as the game names them: the assets' config/cards.json, in the
// file's order. What is wrong with an entry is named in problems and the entry left out.
class CardFaces {
  public:
    static CardFaces FromText(std::string_view text, const std::string& source,
                              std::vector<std::string>& problems);
    // The assets' file, its problems logged; none when it is missing (cards are then drawn as
    // their colour, as any missing picture is).
    static CardFaces Load();

    const CardFace* Find(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }

  private:
    std::vector<std::string> names_;
    std::vector<CardFace> faces_;
};

// The card pictures, drawn by code at any size from the faces the game describes.
class CardArt {
  public:
    explicit CardArt(FontCache& fonts, CardFaces faces = CardFaces::Load())
        : fonts_(fonts), faces_(std::move(faces)) {}

    // Every card picture's name, in the faces' order.
    const std::vector<std::string>& PictureNames() const { return faces_.Names(); }
    bool IsCardPicture(std::string_view name) const { return faces_.Find(name) != nullptr; }
    const CardFaces& Faces() const { return faces_; }

    // Draws the named picture at w x h pixels (transparent outside the rounded corners). Null
    // for names that are not card pictures. Below about 90 pixels wide the faces switch to a
    // compact layout (large index, one large pip) that stays readable.
    SurfacePtr Render(std::string_view name, int w, int h);
    void Paint(Canvas& canvas, const CardFace& face);

  private:
    friend class CardPainter;
    // Text cropped to its ink, at the font size where `reference` inks inkHeight pixels.
    const Mask& Glyph(FontFace face, std::string_view text, std::string_view reference,
                      float inkHeight);

    FontCache& fonts_;
    CardFaces faces_;
    std::map<std::tuple<FontFace, std::string, int>, Mask> masks_;
    std::map<std::tuple<FontFace, std::string, int>, int> sizes_;
};

}  // namespace vp::sdl
