/*
 * Checks how card pictures are described, drawn and written to a file. The description cases load
 * the shipped list and a deliberately faulty one, and look faces up by name. The drawing case
 * renders every picture at two sizes and judges the pixels by colour counts and a coarse
 * fingerprint rather than by stored images. The last case runs the cardsheet command and looks at
 * the resulting file's signature.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "backends/sdl/AssetFiles.h"
#include "backends/sdl/CardArt.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp::sdl {
namespace {

struct Pixel {
    int r, g, b, a;
};

// Reads a surface with four bytes per pixel in the order red, green, blue, alpha. Rows are stepped
// by pitch, because a row may be padded beyond w * 4 bytes. The caller must keep x and y inside
// the surface.
Pixel At(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Counts pixels that are clearly red (suit colour) and clearly dark (black suits, text).
struct Ink {
    int red = 0;
    int dark = 0;
};

Ink CountInk(SDL_Surface* s) {
    Ink ink;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Pixel p = At(s, x, y);
            // Nearly transparent and blended edge pixels are skipped, since their colour says
            // little about the ink. The two tests below cannot both hold: one needs red above 180,
            // the other below 60.
            if (p.a < 250) continue;
            if (p.r > 180 && p.g < 60 && p.b < 70) ++ink.red;
            if (p.r < 60 && p.g < 60 && p.b < 60) ++ink.dark;
        }
    return ink;
}

TEST(CardArt, TheShippedCardsDescribeTheFiftySevenFacesAndTheBack) {
    const std::string file = FindAsset("config", "cards.json");
    ASSERT_NE(file, "");
    const CardFaces faces = CardFaces::Load();
    const auto& names = faces.Names();
    ASSERT_EQ(names.size(), 58u);
    // A set drops repeats, so an equal size proves that all 58 names differ.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 58u);
    const CardFace* ten = faces.Find("HeartTen");
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->look, CardFace::Look::Number);
    EXPECT_EQ(ten->rank, "10");
    EXPECT_TRUE(ten->red);
    EXPECT_EQ(faces.Find("ClubWildTwo")->look, CardFace::Look::Wild);
    EXPECT_EQ(faces.Find("CardBack")->look, CardFace::Look::Back);
    // Names match exactly: a lower-case first letter or one extra character at the end finds
    // nothing.
    for (const char* bad : {"", "Heart", "HeartJoker", "SpadeOne", "spadeTwo", "SpadeTwoX"})
        EXPECT_EQ(faces.Find(bad), nullptr) << bad;
}

TEST(CardArt, ABrokenCardEntryIsNamedAndLeftOut) {
    std::vector<std::string> problems;
    const CardFaces faces = CardFaces::FromText(R"({"cards": [
      {"picture": "SpadeTwo", "look": "number", "rank": "2", "suit": "S"},
      {"picture": "SpadeTwo", "look": "number", "rank": "3", "suit": "S"},
      {"picture": "SpadeOne", "look": "number", "rank": "1", "suit": "S"},
      {"picture": "SpadeKing", "look": "court", "rank": "K", "suit": "S"},
      {"picture": "Blank", "look": "plain"},
      {"picture": "HeartAce", "look": "ace", "rank": "A"},
      {"picture": "BigAce", "look": "ace", "rank": "A", "suit": "S", "pipHeight": 4},
      {"look": "joker"},
      "Joker"
    ]})",
                                                "cards.json", problems);
    // Of the two SpadeTwo entries the first is kept. BigAce stays although its pipHeight is
    // refused, because that field alone falls back to 0.38; the other faults cost the whole entry.
    ASSERT_EQ(faces.Names(), (std::vector<std::string>{"SpadeTwo", "BigAce"}));
    EXPECT_EQ(faces.Find("SpadeTwo")->rank, "2");
    EXPECT_FLOAT_EQ(faces.Find("BigAce")->pipHeight, 0.38f);
    const char* said[] = {"cards[1]: \"SpadeTwo\" is described twice",
                          "cards[2]: a number card's \"rank\" is 2 to 10",
                          "cards[3]: a court card needs a \"figure\"",
                          "cards[4]: \"look\" must be",
                          "cards[5]: \"HeartAce\" needs a \"rank\" and a \"suit\"",
                          "cards[6]: \"pipHeight\" must be",
                          "cards[7]: a card needs a \"picture\"",
                          "cards[8]: a card needs a \"picture\""};
    // Must be an assertion: the loop below indexes said by the number of problems and would run
    // past its end if there were more. The indices in the messages count from 0.
    ASSERT_EQ(problems.size(), std::size(said));
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].find(std::string("cards.json: ") + said[i]), std::string::npos)
            << problems[i];
}

TEST(CardArt, DrawsEveryPictureAtTableAndTrainerSize) {
    // Declared before the art that is built on it, so it is destroyed after it.
    FontCache fonts;
    CardArt art(fonts);
    for (const auto& [w, h] : {std::pair{130, 180}, std::pair{60, 84}}) {
        std::set<std::string> looks;  // a crude fingerprint: no two pictures alike
        for (const std::string& name : art.PictureNames()) {
            SurfacePtr s = art.Render(name, w, h);
            ASSERT_TRUE(s) << name;
            ASSERT_EQ(s->w, w);
            ASSERT_EQ(s->h, h);
            EXPECT_EQ(At(s.get(), 0, 0).a, 0) << name << ": corners are rounded";
            // Two rows down at the middle of the top edge the card must already be opaque, which
            // tells rounded corners from a picture that is blank or drawn too small.
            EXPECT_EQ(At(s.get(), w / 2, 2).a, 255) << name;
            const Ink ink = CountInk(s.get());
            const CardFace& face = *art.Faces().Find(name);
            // The back and the jokers have no suit colour to check, so they are left out of the
            // ink counts.
            const bool suited =
                face.look != CardFace::Look::Back && face.look != CardFace::Look::Joker;
            if (suited && face.red) {
                // One percent of the area: more than 234 pixels at 130 x 180 and more than 50 at
                // 60 x 84.
                EXPECT_GT(ink.red, w * h / 100) << name;
            }
            if (suited && !face.red) {
                EXPECT_GT(ink.dark, w * h / 100) << name;
                // A black suit may show no clearly red pixel at all, while a red card is free to
                // contain dark ones.
                EXPECT_EQ(ink.red, 0) << name;
            }
            std::string print;
            // Samples every third pixel both ways and reduces green from 0-255 to 0-7. That is 44
            // x 60 = 2640 samples at the large size and 20 x 28 = 560 at the small one, so small
            // differences in shade may vanish but different pictures should not collide.
            for (int y = 0; y < h; y += 3)
                for (int x = 0; x < w; x += 3) print += static_cast<char>(At(s.get(), x, y).g / 32);
            looks.insert(print);
        }
        EXPECT_EQ(looks.size(), art.PictureNames().size()) << w << "x" << h;
    }
    EXPECT_FALSE(art.Render("NotACard", 130, 180));
}

TEST(CardsheetCommand, WritesAPngAndRejectsUnknownPictures) {
    const test::TempDir temp;
    const std::string out = (temp / "cardsheet_test.png").string();
    auto r = test::RunCommand(test::Vpoker() + " cardsheet --out '" + out +
                              "' --cards SpadeAce,Joker,CardBack 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    FILE* f = std::fopen(out.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // Bytes 1 to 3 of a PNG signature are the letters PNG; byte 0 is not a printable character.
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');

    // A picture that does not exist is bad input.
    r = test::RunCommand(test::Vpoker() + " cardsheet --out '" + out + "' --cards HeartOne 2>&1");
    // The earlier picture still lies at the same path, so the status and the message are what show
    // the refusal.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("HeartOne"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vp::sdl
