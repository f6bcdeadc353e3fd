#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "backends/sdl/CardArt.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp::sdl {
namespace {

struct Pixel {
    int r, g, b, a;
};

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
            if (p.a < 250) continue;
            if (p.r > 180 && p.g < 60 && p.b < 70) ++ink.red;
            if (p.r < 60 && p.g < 60 && p.b < 60) ++ink.dark;
        }
    return ink;
}

TEST(CardArt, NamesTheFiftySevenFacesAndTheBackAndParsesThemBack) {
    const auto& names = CardArt::PictureNames();
    ASSERT_EQ(names.size(), 58u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 58u);
    for (const std::string& n : names) EXPECT_TRUE(CardArt::IsCardPicture(n)) << n;
    EXPECT_EQ(CardArt::FaceName(Suit::Diamond, Value::Queen), "DiamondQueen");
    EXPECT_EQ(CardArt::FaceName(Suit::Club, Value::WildTwo), "ClubWildTwo");
    EXPECT_EQ(CardArt::FaceName(Suit::Heart, Value::Joker), "Joker");
    EXPECT_EQ(CardArt::FaceName(Suit::Heart, Value::Nothing), "CardBack");
    const auto f = CardArt::Parse("HeartTen");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->suit, Suit::Heart);
    EXPECT_EQ(f->value, Value::Ten);
    for (const char* bad : {"", "Heart", "HeartJoker", "SpadeOne", "spadeTwo", "SpadeTwoX"})
        EXPECT_FALSE(CardArt::IsCardPicture(bad)) << bad;
}

TEST(CardArt, DrawsEveryPictureAtTableAndTrainerSize) {
    FontCache fonts;
    CardArt art(fonts);
    for (const auto& [w, h] : {std::pair{130, 180}, std::pair{60, 84}}) {
        std::set<std::string> looks;  // a crude fingerprint: no two pictures alike
        for (const std::string& name : CardArt::PictureNames()) {
            SurfacePtr s = art.Render(name, w, h);
            ASSERT_TRUE(s) << name;
            ASSERT_EQ(s->w, w);
            ASSERT_EQ(s->h, h);
            EXPECT_EQ(At(s.get(), 0, 0).a, 0) << name << ": corners are rounded";
            EXPECT_EQ(At(s.get(), w / 2, 2).a, 255) << name;
            const Ink ink = CountInk(s.get());
            const auto face = CardArt::Parse(name);
            const bool red = face->value != Value::Nothing && face->value != Value::Joker &&
                             (face->suit == Suit::Heart || face->suit == Suit::Diamond);
            const bool black = face->value != Value::Nothing && face->value != Value::Joker && !red;
            if (red) {
                EXPECT_GT(ink.red, w * h / 100) << name;
            }
            if (black) {
                EXPECT_GT(ink.dark, w * h / 100) << name;
                EXPECT_EQ(ink.red, 0) << name;
            }
            std::string print;
            for (int y = 0; y < h; y += 3)
                for (int x = 0; x < w; x += 3) print += static_cast<char>(At(s.get(), x, y).g / 32);
            looks.insert(print);
        }
        EXPECT_EQ(looks.size(), CardArt::PictureNames().size()) << w << "x" << h;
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
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');

    // A picture that does not exist is bad input.
    r = test::RunCommand(test::Vpoker() + " cardsheet --out '" + out + "' --cards HeartOne 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("HeartOne"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vp::sdl
