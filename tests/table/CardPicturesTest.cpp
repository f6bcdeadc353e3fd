#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backends/sdl/CardArt.h"
#include "cards/Card.h"
#include "table/UICardFaces.h"

namespace vp {
namespace {

// The window draws the cards the assets' cards file describes; the table names its faces in
// code. The two name the same 57 faces (and the back), and every suited face shows its suit's
// colour and its rank.
TEST(CardPictures, TheCardsFileDescribesEveryFaceTheTableNames) {
    const sdl::CardFaces faces = sdl::CardFaces::Load();
    std::set<std::string> named{"CardBack", UICardFaces::FaceName(Suit::Club, Value::Joker)};
    constexpr const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                      "9", "10", "J", "Q", "K", "A"};
    for (Suit suit : {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club}) {
        const bool red = suit == Suit::Heart || suit == Suit::Diamond;
        for (int v = static_cast<int>(Value::Two); v <= static_cast<int>(Value::Ace); ++v) {
            const std::string name = UICardFaces::FaceName(suit, static_cast<Value>(v));
            named.insert(name);
            const sdl::CardFace* face = faces.Find(name);
            ASSERT_NE(face, nullptr) << name;
            EXPECT_EQ(face->red, red) << name;
            EXPECT_EQ(face->rank, kRanks[v]) << name;
        }
        const std::string wild = UICardFaces::FaceName(suit, Value::WildTwo);
        named.insert(wild);
        ASSERT_NE(faces.Find(wild), nullptr) << wild;
        EXPECT_EQ(faces.Find(wild)->look, sdl::CardFace::Look::Wild) << wild;
    }
    EXPECT_EQ(faces.Find("Joker")->look, sdl::CardFace::Look::Joker);
    EXPECT_EQ(faces.Find("CardBack")->look, sdl::CardFace::Look::Back);
    EXPECT_EQ(std::set<std::string>(faces.Names().begin(), faces.Names().end()), named);
}

}  // namespace
}  // namespace vp
