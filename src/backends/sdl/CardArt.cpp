/*
 * Turns a JSON list of card descriptions into rendered card pictures. CardFaces checks the list
 * entry by entry and keeps the usable ones; CardArt looks a name up there, makes a canvas of the
 * requested size and hands it to a CardPainter that lives for one picture. The painter lays down
 * the body, then the motif for the face's look, and the edge last, so later layers cover earlier
 * ones. Letters and symbols come from CardArt::Glyph, whose caches outlive the painter and serve
 * later pictures too.
 */
#include "backends/sdl/CardArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "backends/sdl/AssetFiles.h"
#include "engine/JsonExcerpt.h"
#include "engine/Log.h"

namespace vp::sdl {

namespace {

// A cards file is a few kilobytes; anything larger is not one.
constexpr std::size_t kMaxCardsFileBytes = 256u * 1024u;

// Used for the medallion on the card back only; the faces take their suit symbols from the cards
// file.
constexpr const char* kSpade = "\u2660";
constexpr const char* kHeart = "\u2665";
constexpr const char* kDiamond = "\u2666";
constexpr const char* kClub = "\u2663";

constexpr Rgba kRed = Rgba::Bytes(206, 18, 32);
constexpr Rgba kBlack = Rgba::Bytes(20, 20, 26);
constexpr Rgba kCardTop = Rgba::Bytes(255, 255, 255);
constexpr Rgba kCardBottom = Rgba::Bytes(243, 241, 232);
constexpr Rgba kEdge = Rgba::Bytes(70, 70, 78);
constexpr Rgba kGold = Rgba::Bytes(218, 168, 48);
constexpr Rgba kGoldLight = Rgba::Bytes(255, 232, 140);
constexpr Rgba kGoldDark = Rgba::Bytes(146, 100, 18);
constexpr Rgba kMaroon = Rgba::Bytes(120, 10, 22);
constexpr Rgba kPurple = Rgba::Bytes(92, 26, 140);
constexpr Rgba kCourtTop = Rgba::Bytes(255, 249, 226);
constexpr Rgba kCourtBottom = Rgba::Bytes(246, 226, 168);
constexpr Rgba kBackTop = Rgba::Bytes(182, 20, 34);
constexpr Rgba kBackBottom = Rgba::Bytes(112, 6, 18);

// The colours and bounds are captured by value, so the shader may outlive this call. Rows outside
// y0..y1 keep the end colours, and y1 must differ from y0 because their difference is the divisor.
// With y0 = 100 and y1 = 300, row 150 gets a mix factor of 0.25.
Canvas::Shader Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) {
        return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f));
    };
}

}  // namespace

CardFaces CardFaces::FromText(std::string_view text, const std::string& source,
                              std::vector<std::string>& problems) {
    CardFaces out;
    // An empty `where` drops the middle part: "cards.json: cards[3]: ..." for an entry,
    // "cards.json: ..." for the whole file.
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(source + ": " + (where.empty() ? "" : where + ": ") + what);
    };
    const std::optional<nlohmann::json> parsed = ParseConfigText(text, source, problems);
    if (!parsed) return out;
    const nlohmann::json& doc = *parsed;
    // The two iterators can only be compared because both come from doc; a document that is not an
    // object is given end() and rejected by the next test.
    const auto list = doc.is_object() ? doc.find("cards") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        problem("", "a cards file holds {\"cards\": [...]}");
        return out;
    }
    static constexpr std::pair<std::string_view, CardFace::Look> kLooks[] = {
        {"back", CardFace::Look::Back},   {"number", CardFace::Look::Number},
        {"court", CardFace::Look::Court}, {"ace", CardFace::Look::Ace},
        {"wild", CardFace::Look::Wild},   {"joker", CardFace::Look::Joker}};
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string where = "cards[" + std::to_string(i) + "]";
        // A missing key and a value of the wrong type both read as an empty string, so the checks
        // below need to test for empty only.
        auto text = [&](const char* key) -> std::string {
            const auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const std::string name = item.is_object() ? text("picture") : std::string();
        if (name.empty()) {
            problem(where, "a card needs a \"picture\" name");
            continue;
        }
        // Only accepted entries are searched, so a name whose first entry was rejected can still
        // be supplied by a later one.
        if (out.Find(name) != nullptr) {
            problem(where, "\"" + name + "\" is described twice; the first stays");
            continue;
        }
        CardFace face;
        const std::string look = text("look");
        const auto known = std::find_if(std::begin(kLooks), std::end(kLooks),
                                        [&](const auto& l) { return l.first == look; });
        // A missing "look" arrives here as an empty string, matches no table row and is rejected
        // too; there is no default look for file entries.
        if (known == std::end(kLooks)) {
            problem(where, "\"look\" must be back, number, court, ace, wild or joker");
            continue;
        }
        face.look = known->second;
        face.rank = text("rank");
        face.suit = text("suit");
        face.figure = text("figure");
        // Optional: without a boolean here the suit stays black, and nothing is reported.
        if (const auto red = item.find("red"); red != item.end() && red->is_boolean())
            face.red = red->get<bool>();
        // A bad height is reported but does not cost the card its place: the entry goes on with
        // the default of 0.38. Both limits are exclusive.
        if (const auto pip = item.find("pipHeight"); pip != item.end()) {
            if (pip->is_number() && pip->get<float>() > 0.05f && pip->get<float>() < 0.9f) {
                face.pipHeight = pip->get<float>();
            } else {
                problem(where, "\"pipHeight\" must be a share of the card's height");
            }
        }
        // Backs and jokers are drawn without rank or suit, so only the other looks must have them.
        const bool suited = face.look != CardFace::Look::Back && face.look != CardFace::Look::Joker;
        if (suited && (face.rank.empty() || face.suit.empty())) {
            problem(where, "\"" + name + "\" needs a \"rank\" and a \"suit\"");
            continue;
        }
        if (face.look == CardFace::Look::Number) {
            // Converting back and comparing rejects what atoi lets through: "07" and "7x" both
            // give 7, but "7" equals neither. Text without leading digits gives 0 and fails the
            // range test.
            const int pips = std::atoi(face.rank.c_str());
            if (pips < 2 || pips > 10 || std::to_string(pips) != face.rank) {
                problem(where, "a number card's \"rank\" is 2 to 10");
                continue;
            }
        }
        if (face.look == CardFace::Look::Court && face.figure.empty()) {
            problem(where, "a court card needs a \"figure\"");
            continue;
        }
        // The two vectors run in parallel: names_[i] belongs to faces_[i]. Push to both or
        // neither, or Find returns the wrong face.
        out.names_.push_back(name);
        out.faces_.push_back(std::move(face));
    }
    return out;
}

// Never fails: without a readable file the set is empty, and bad entries only cost a warning each.
CardFaces CardFaces::Load() {
    std::string file;
    const auto text =
        ReadConfigAsset("cards.json", kMaxCardsFileBytes, "cards are drawn as their colour", file);
    if (!text) return {};
    std::vector<std::string> problems;
    CardFaces faces = FromText(*text, file, problems);
    for (const std::string& p : problems) Log::Warning(p);
    return faces;
}

// The pointer leads into faces_, so it holds only while this CardFaces is neither changed nor
// destroyed. The match is exact and case-sensitive.
const CardFace* CardFaces::Find(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return &faces_[i];
    return nullptr;
}

// Works in two cached steps: first the font size at which `reference` has the wanted ink height,
// then the mask of `text` at that size. Texts sharing a reference therefore share a font size
// whatever their own shapes. Entries are never erased and std::map does not move its nodes, so the
// returned reference stays good while more glyphs are added.
const Mask& CardArt::Glyph(FontFace face, std::string_view text, std::string_view reference,
                           float inkHeight) {
    // Heights that round to the same quarter pixel share one entry: 10.0 and 10.1 both give 40.
    // The font size is then the one found for whichever height came first.
    const int ink = static_cast<int>(std::lround(inkHeight * 4));  // quarter-pixel key
    const auto sizeKey = std::make_tuple(face, std::string(reference), ink);
    auto sit = sizes_.find(sizeKey);
    if (sit == sizes_.end())
        sit = sizes_.emplace(sizeKey, SizeForInk(fonts_, face, reference, inkHeight)).first;
    // Keyed by font size rather than ink height, so different heights that lead to the same size
    // reuse one mask. A size of zero or less stores an empty mask, which callers detect with
    // Empty(), and the failure is remembered rather than retried.
    const auto key = std::make_tuple(face, std::string(text), sit->second);
    auto it = masks_.find(key);
    if (it == masks_.end())
        it = masks_
                 .emplace(key, sit->second > 0 ? TextMask(fonts_, face, text, sit->second) : Mask{})
                 .first;
    return it->second;
}

// Paints one card on a canvas. Positions are fractions of the card's width and height.
class CardPainter {
  public:
    CardPainter(CardArt& art, Canvas& c)
        : art_(art), c_(c), w_(static_cast<float>(c.Width())), h_(static_cast<float>(c.Height())) {}

    // Sets radius_ and compact_ before anything is drawn, since the drawing methods below read
    // them.
    void Paint(const CardFace& f) {
        // The smaller of the width and 0.72 of the height rules, so an unusually wide or tall card
        // does not get oversized corners. At 200 x 280 that is min(200, 201.6) * 0.075 = 15
        // pixels.
        radius_ = std::max(2.0f, 0.075f * std::min(w_, h_ * 0.72f));
        compact_ = w_ < 90.0f;
        Body();
        switch (f.look) {
            case CardFace::Look::Back:
                Back();
                break;
            case CardFace::Look::Joker:
                Joker();
                break;
            case CardFace::Look::Wild:
                WildTwo(f);
                break;
            case CardFace::Look::Number:
            case CardFace::Look::Court:
            case CardFace::Look::Ace:
                Natural(f);
                break;
        }
        // Comes last so that the outline lies over the body and any motif reaching the rim.
        c_.StrokeRoundRect(0, 0, w_, h_, radius_, std::max(1.0f, 0.011f * w_), kEdge);
    }

  private:
    float X(float fx) const { return fx * w_; }
    float Y(float fy) const { return fy * h_; }

    // Draws a glyph whose ink is inkHeight tall (sized by `reference`), centred at (fx, fy),
    // and, with mirror, again turned about the card's centre.
    // A maxWidth > 0 squeezes wider text to that width (the "10" of the index).
    void Text(FontFace face, std::string_view text, float inkHeight, float fx, float fy, Rgba col,
              bool mirror = false, std::string_view reference = {}, float maxWidth = 0) {
        const Mask& glyph = art_.Glyph(face, text, reference.empty() ? text : reference, inkHeight);
        if (glyph.Empty()) {
            FallbackMark(fx, fy, inkHeight, col, mirror);
            return;
        }
        const Mask* m = &glyph;
        // Declared outside the branch because m may point to it until the last DrawMask. The
        // cached glyph itself is left at its full width for other users.
        Mask squeezed;
        if (maxWidth > 0 && glyph.w > maxWidth) {
            squeezed = glyph.WithWidth(static_cast<int>(maxWidth));
            m = &squeezed;
        }
        c_.DrawMask(*m, X(fx), Y(fy), col, false);
        // Turning about the centre maps (fx, fy) to (1 - fx, 1 - fy): a mark at (0.12, 0.1)
        // appears again at (0.88, 0.9), upside down.
        if (mirror) c_.DrawMask(*m, w_ - X(fx), h_ - Y(fy), col, true);
    }

    // Without fonts the card still shows where its marks are: a small diamond.
    void FallbackMark(float fx, float fy, float size, Rgba col, bool mirror) {
        auto one = [&](float cx, float cy) {
            // |dx| + |dy| - r is negative inside a diamond of half-diagonal r. That sum grows
            // about 1.41 times as fast as the true distance across a slanted side, so the factor
            // 0.7 brings it back to roughly pixels.
            const float r = size / 2;
            c_.Fill(
                [=](float x, float y) { return (std::abs(x - cx) + std::abs(y - cy) - r) * 0.7f; },
                [col](float, float) { return col; }, cx - r, cy - r, cx + r, cy + r);
        };
        one(X(fx), Y(fy));
        if (mirror) one(w_ - X(fx), h_ - Y(fy));
    }

    // Draws one suit symbol, turned in place if upsideDown, whereas the mirror option of Text adds
    // a second copy across the card. The fallback diamond looks the same either way up, so it
    // needs no turning.
    void Pip(const CardFace& f, float inkHeight, float fx, float fy, bool upsideDown) {
        const Mask& m = art_.Glyph(FontFace::Regular, f.suit, f.suit, inkHeight);
        const Rgba col = f.red ? kRed : kBlack;
        if (m.Empty()) {
            FallbackMark(fx, fy, inkHeight, col, false);
            return;
        }
        c_.DrawMask(m, X(fx), Y(fy), col, upsideDown);
    }

    void Body() { c_.FillRoundRect(0, 0, w_, h_, radius_, Vertical(kCardTop, kCardBottom, 0, h_)); }

    // The rank and suit in the top-left corner and, turned, in the bottom-right.
    void Index(const CardFace& f, Rgba col) {
        // Ink heights are in pixels but centres are fractions, hence the divisions by h_ below. In
        // the full layout the rank is centred at 0.045 + 0.0625 = 0.1075 and the suit at 0.1075 +
        // 0.0625 + 0.02 + 0.036 = 0.226, which leaves a gap of 0.02 between them.
        const float rankInk = compact_ ? 0.25f * h_ : 0.125f * h_;
        const float suitInk = compact_ ? 0.15f * h_ : 0.072f * h_;
        const float cx = compact_ ? 0.25f : 0.12f;
        const float top = compact_ ? 0.07f : 0.045f;
        const float rankCy = top + rankInk / 2 / h_;
        const float suitCy = rankCy + (rankInk / 2 + 0.02f * h_ + suitInk / 2) / h_;
        const float maxWidth = (compact_ ? 0.4f : 0.19f) * w_;
        // Sizing by "K" gives all ranks one font size, and the width limit narrows a wide "10"
        // without making it lower. Compact cards get no turned copy, because the large pip takes
        // the lower right.
        Text(FontFace::CondensedBold, f.rank, rankInk, cx, rankCy, col, !compact_, "K", maxWidth);
        Text(FontFace::Regular, f.suit, suitInk, cx, suitCy, col, !compact_);
    }

    void Natural(const CardFace& f) {
        const Rgba col = f.red ? kRed : kBlack;
        Index(f, col);
        // Small cards show the index and one large pip, whatever the rank; a court adds a panel
        // but not its figure. The panel spans 0.45 to 0.90 across and 0.44 to 0.92 down, so its
        // pip sits at the middle, (0.675, 0.68).
        if (compact_) {
            if (f.look == CardFace::Look::Court) {
                c_.FillRoundRect(X(0.45f), Y(0.44f), X(0.45f), Y(0.48f), 0.05f * w_,
                                 Vertical(kCourtTop, kCourtBottom, Y(0.44f), Y(0.92f)));
                c_.StrokeRoundRect(X(0.45f), Y(0.44f), X(0.45f), Y(0.48f), 0.05f * w_,
                                   std::max(1.0f, 0.03f * w_), col);
                Pip(f, 0.26f * h_, 0.675f, 0.68f, false);
            } else {
                Pip(f, 0.36f * h_, 0.63f, 0.69f, false);
            }
            return;
        }
        if (f.look == CardFace::Look::Ace) {
            Pip(f, f.pipHeight * h_, 0.5f, 0.5f, false);
            return;
        }
        if (f.look == CardFace::Look::Court) {
            Court(f, col);
            return;
        }
        // Paint also accepts faces that did not pass through FromText, so the count is clamped to
        // the range the layout table covers.
        Pips(f, std::clamp(std::atoi(f.rank.c_str()), 2, 10));
    }

    // Requires count in 2..10, as it indexes the table with count - 2. Table entries are positions
    // within the pip area, 0 to 1 on both axes; the table is built once, on first use.
    void Pips(const CardFace& f, int count) {
        struct P {
            float col, row;
        };
        constexpr float L = 0.0f, C = 0.5f, R = 1.0f;
        static const std::vector<std::vector<P>> layouts = {
            /*2*/ {{C, 0}, {C, 1}},
            /*3*/ {{C, 0}, {C, 0.5f}, {C, 1}},
            /*4*/ {{L, 0}, {R, 0}, {L, 1}, {R, 1}},
            /*5*/ {{L, 0}, {R, 0}, {C, 0.5f}, {L, 1}, {R, 1}},
            /*6*/ {{L, 0}, {R, 0}, {L, 0.5f}, {R, 0.5f}, {L, 1}, {R, 1}},
            /*7*/ {{L, 0}, {R, 0}, {C, 0.25f}, {L, 0.5f}, {R, 0.5f}, {L, 1}, {R, 1}},
            /*8*/
            {{L, 0}, {R, 0}, {C, 0.25f}, {L, 0.5f}, {R, 0.5f}, {C, 0.75f}, {L, 1}, {R, 1}},
            /*9*/
            {{L, 0},
             {R, 0},
             {L, 1 / 3.0f},
             {R, 1 / 3.0f},
             {C, 0.5f},
             {L, 2 / 3.0f},
             {R, 2 / 3.0f},
             {L, 1},
             {R, 1}},
            /*10*/
            {{L, 0},
             {R, 0},
             {C, 1 / 6.0f},
             {L, 1 / 3.0f},
             {R, 1 / 3.0f},
             {L, 2 / 3.0f},
             {R, 2 / 3.0f},
             {C, 5 / 6.0f},
             {L, 1},
             {R, 1}},
        };
        // Nine and ten have side pips in four rows, 0.2 of the height apart, so they need the
        // smaller symbol; up to eight the side rows are at least 0.3 apart.
        const float ink = (count >= 9 ? 0.13f : 0.15f) * h_;
        const float x0 = 0.335f, x1 = 0.665f;
        const float y0 = 0.2f, y1 = 0.8f;
        // A row of 1/3 lands at 0.2 + 0.6 / 3 = 0.4 of the height. Pips below the middle are
        // turned, while those exactly on the middle row stay upright.
        for (const P& p : layouts[count - 2])
            Pip(f, ink, x0 + (x1 - x0) * p.col, y0 + (y1 - y0) * p.row, p.row > 0.5f);
    }

    // Jack, queen and king: a framed, double-ended court with the large letter, the suit and
    // the figure (knight, queen, king) in each half.
    void Court(const CardFace& f, Rgba col) {
        // The frame is centred (0.245 + 0.51 / 2 = 0.5 and 0.085 + 0.83 / 2 = 0.5), so the
        // mirrored marks fall at matching places in its other half.
        const float fx0 = X(0.245f), fy0 = Y(0.085f), fw = X(0.51f), fh = Y(0.83f);
        const float fr = 0.04f * w_;
        c_.FillRoundRect(fx0, fy0, fw, fh, fr, Vertical(kCourtTop, kCourtBottom, fy0, fy0 + fh));
        c_.StrokeRoundRect(fx0, fy0, fw, fh, fr, std::max(1.5f, 0.022f * w_), col);
        const float in = 0.035f * w_;
        c_.StrokeRoundRect(fx0 + in, fy0 + in, fw - 2 * in, fh - 2 * in, fr * 0.6f,
                           std::max(1.0f, 0.009f * w_), kGold);
        // The bar starts half its thickness above the middle; both minimums keep that 1:2 ratio,
        // so it stays centred at any size. At 280 pixels high it starts 1.12 above and is 2.24
        // thick.
        c_.FillRoundRect(fx0 + in, Y(0.5f) - std::max(0.5f, 0.004f * h_), fw - 2 * in,
                         std::max(1.0f, 0.008f * h_), 0, kGold);
        const Rgba figureCol = f.red ? kMaroon : kPurple;
        // Only the upper half is given here; mirror = true supplies the lower one.
        Text(FontFace::Regular, f.figure, 0.22f * h_, 0.6f, 0.3f, figureCol, true);
        Text(FontFace::Bold, f.rank, 0.13f * h_, 0.37f, 0.2f, col, true, "K");
        Text(FontFace::Regular, f.suit, 0.075f * h_, 0.37f, 0.35f, col, true);
    }

    void WildFrame() {
        const float in = 0.028f * w_;
        c_.StrokeRoundRect(in, in, w_ - 2 * in, h_ - 2 * in, radius_ * 0.75f,
                           std::max(1.5f, 0.022f * w_), kGold);
    }

    // A gold ribbon reading WILD.
    void WildBand(float fy, float fh, float ink) {
        // fy is the band's middle and fh its height, both as shares of the card: (0.5, 0.18)
        // covers 0.41 to 0.59. ink is in pixels.
        const float x = X(compact_ ? 0.06f : 0.08f), bw = w_ - 2 * x;
        const float y = Y(fy - fh / 2), bh = Y(fh);
        c_.FillRoundRect(x, y, bw, bh, bh * 0.3f, Vertical(kGoldLight, kGold, y, y + bh));
        c_.StrokeRoundRect(x, y, bw, bh, bh * 0.3f, std::max(1.0f, 0.012f * w_), kGoldDark);
        Text(FontFace::Bold, "WILD", ink, 0.5f, fy, kMaroon, false, "WILD");
    }

    void WildTwo(const CardFace& f) {
        const Rgba col = f.red ? kRed : kBlack;
        WildFrame();
        Index(f, col);
        // The compact pip covers 0.18 to 0.42 of the height and the band 0.62 to 0.82, so the two
        // stay apart. If you change one, check it against the other.
        if (compact_) {
            Pip(f, 0.24f * h_, 0.68f, 0.3f, false);
            WildBand(0.72f, 0.2f, 0.1f * h_);
            return;
        }
        // The symbols end at 0.275 and begin again at 0.725, clear of the band between them.
        Pip(f, 0.15f * h_, 0.5f, 0.2f, false);
        Pip(f, 0.15f * h_, 0.5f, 0.8f, true);
        WildBand(0.5f, 0.18f, 0.095f * h_);
    }

    void Joker() {
        WildFrame();
        const float starInk = (compact_ ? 0.42f : 0.36f) * h_;
        const float starY = compact_ ? 0.42f : 0.46f;
        // Three stars are stacked from large to small: the maroon one shows only as a rim around
        // the gold, and the light one as a highlight. Another order would hide the smaller stars.
        Text(FontFace::Regular, "\u2605", starInk * 1.12f, 0.5f, starY + 0.005f, kMaroon);
        Text(FontFace::Regular, "\u2605", starInk, 0.5f, starY, kGold);
        Text(FontFace::Regular, "\u2605", starInk * 0.45f, 0.5f, starY + 0.01f, kGoldLight);
        if (compact_) {
            Text(FontFace::Bold, "JOKER", 0.11f * h_, 0.5f, 0.82f, kPurple, false, "JOKER");
            return;
        }
        Text(FontFace::Bold, "JOKER", 0.08f * h_, 0.5f, 0.77f, kPurple, false, "JOKER");
        // The corner index spells JOKER downwards.
        const char* letters[] = {"J", "O", "K", "E", "R"};
        // Letters are 0.066 of the height apart and 0.052 tall, leaving a gap of 0.014. Measuring
        // by "E" gives all five the same font size.
        const float ink = 0.052f * h_;
        for (int i = 0; i < 5; ++i)
            Text(FontFace::CondensedBold, letters[i], ink, 0.1f, 0.07f + i * 0.066f, kRed, true,
                 "E");
    }

    // The back: a red diamond lattice in a gold-lined panel with a central medallion.
    void Back() {
        const float m = 0.055f * w_;
        const float px = m, py = m, pw = w_ - 2 * m, ph = h_ - 2 * m;
        const float pr = radius_ * 0.6f;
        // The minimums here keep the pattern from vanishing on small cards: the period follows the
        // width only above about 48 pixels.
        const float period = std::max(5.0f, 0.105f * w_);
        const float lineHalf = std::max(0.5f, 0.011f * w_);
        const float dotR = std::max(0.8f, 0.02f * w_);
        const Rgba line = Rgba::Bytes(236, 92, 96);
        // Local copies let the shader below capture plain numbers instead of the painter itself.
        const float cw = w_, ch = h_;
        c_.FillRoundRect(px, py, pw, ph, pr, [=](float x, float y) {
            Rgba base = Mix(kBackTop, kBackBottom, std::clamp((y - py) / ph, 0.f, 1.f));
            // u and v count lattice periods along the two diagonals from the card's centre, so the
            // pattern is symmetric about it. Lines run where either is a whole number. The factor
            // 0.7071 (1 / sqrt 2) turns a difference in x + y into pixels at right angles to the
            // line.
            const float u = (x - cw / 2 + y - ch / 2) / period;
            const float v = (x - cw / 2 - (y - ch / 2)) / period;
            const float du = std::abs(u - std::round(u)) * period * 0.7071f;
            const float dv = std::abs(v - std::round(v)) * period * 0.7071f;
            // Gives the line a soft edge one pixel wide. At 200 pixels wide lineHalf is 2.2, so
            // coverage is full up to a distance of 1.7 and gone at 2.7.
            const float onLine = std::clamp(lineHalf - std::min(du, dv) + 0.5f, 0.f, 1.f);
            base = Mix(base, line, onLine * 0.85f);
            // Cell centres lie where u and v are both halfway between whole numbers; cu and cv are
            // the pixel distances from there, along the two diagonals.
            const float cu = std::abs(u - std::floor(u) - 0.5f) * period * 0.7071f;
            const float cv = std::abs(v - std::floor(v) - 0.5f) * period * 0.7071f;
            const float onDot = std::clamp(dotR - std::sqrt(cu * cu + cv * cv) + 0.5f, 0.f, 1.f);
            return Mix(base, kGold, onDot);
        });
        c_.StrokeRoundRect(px, py, pw, ph, pr, std::max(1.0f, 0.016f * w_), kGold);
        const float in = 0.04f * w_;
        c_.StrokeRoundRect(px + in, py + in, pw - 2 * in, ph - 2 * in, pr * 0.6f,
                           std::max(1.0f, 0.008f * w_), kGoldLight.WithAlpha(0.8f));
        // Covers the lattice in the middle. The suits drawn below sit at 0.135 of the width and
        // 0.1 of the height from the centre, exactly half of these radii, so change them together.
        const float rx = 0.27f * w_, ry = 0.2f * h_;
        c_.FillEllipse(w_ / 2, h_ / 2, rx, ry,
                       Vertical(kBackBottom, kMaroon, h_ / 2 - ry, h_ / 2 + ry));
        c_.StrokeEllipse(w_ / 2, h_ / 2, rx, ry, std::max(1.5f, 0.022f * w_), kGold);
        if (compact_) {
            Text(FontFace::Regular, "\u2605", 0.2f * h_, 0.5f, 0.5f, kGold);
            return;
        }
        const float ink = 0.065f * h_;
        Text(FontFace::Regular, kSpade, ink, 0.5f, 0.5f - 0.1f, kGoldLight);
        Text(FontFace::Regular, kClub, ink, 0.5f, 0.5f + 0.1f, kGoldLight);
        Text(FontFace::Regular, kHeart, ink, 0.5f - 0.135f, 0.5f, kGoldLight);
        Text(FontFace::Regular, kDiamond, ink, 0.5f + 0.135f, 0.5f, kGoldLight);
        Text(FontFace::Regular, "\u2605", 0.07f * h_, 0.5f, 0.5f, kGold);
    }

    CardArt& art_;
    Canvas& c_;
    float w_;
    float h_;
    // Paint overwrites this and compact_ before they are read.
    float radius_ = 4;
    bool compact_ = false;
};

// The face need not be one of faces_; any description can be drawn on a canvas of the caller's.
void CardArt::Paint(Canvas& canvas, const CardFace& face) {
    CardPainter(*this, canvas).Paint(face);
}

// Gives null for an unknown name and also when either side is under 4 pixels. Only glyphs are
// cached, so each call paints the picture anew.
SurfacePtr CardArt::Render(std::string_view name, int w, int h) {
    const CardFace* face = faces_.Find(name);
    if (face == nullptr || w < 4 || h < 4) return nullptr;
    Canvas canvas(w, h);
    Paint(canvas, *face);
    return canvas.ToSurface();
}

}  // namespace vp::sdl
