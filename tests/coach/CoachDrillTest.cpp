#include <gtest/gtest.h>

#include <set>

#include "coach/CoachDrill.h"
#include "coach/CoachVerdict.h"

namespace vp {
namespace {

const std::array<Card, 5> kPair = {Card(Suit::Heart, Value::Queen), Card(Suit::Club, Value::Queen),
                                   Card(Suit::Heart, Value::King), Card(Suit::Spade, Value::Five),
                                   Card(Suit::Diamond, Value::Eight)};
const std::array<Card, 5> kWild = {Card(Suit::Heart, Value::WildTwo),
                                   Card(Suit::Club, Value::Joker), Card(Suit::Spade, Value::Ace),
                                   Card(Suit::Spade, Value::King),
                                   Card(Suit::Diamond, Value::Three)};

TEST(CoachDrill, EachDealNeedsTwoRightInARowAndAMistakeStartsItAgain) {
    CoachDrill drill("PRACTISE MY MISTAKES", {kPair, kWild});
    const std::array<int, 4> same{0, 1, 2, 3};
    // Deals take turns; a wrong play of the pair sets it back.
    EXPECT_EQ(drill.NextWith(same)[0].value, Value::Queen);
    drill.Record(true);
    EXPECT_EQ(drill.NextWith(same)[0].value, Value::WildTwo);
    drill.Record(true);
    EXPECT_EQ(drill.NextWith(same)[0].value, Value::Queen);
    drill.Record(false);
    EXPECT_EQ(drill.NextWith(same)[0].value, Value::WildTwo);
    drill.Record(true);  // the wild deal: twice in a row
    EXPECT_EQ(drill.Learned(), 1);
    EXPECT_FALSE(drill.Done());
    // Only the pair is left; it comes back until it is learned.
    EXPECT_EQ(drill.NextWith(same)[0].value, Value::Queen);
    drill.Record(true);
    EXPECT_EQ(drill.NextWith(same)[0].value, Value::Queen);
    drill.Record(true);
    EXPECT_TRUE(drill.Done());
    EXPECT_EQ(drill.Learned(), 2);
}

TEST(CoachDrill, RenamedSuitsKeepTheShapeOfTheDeal) {
    CoachDrill drill("PRACTISE HARD HANDS", {kWild});
    const auto deal = drill.NextWith({2, 3, 0, 1});  // spades to diamonds, hearts to clubs...
    EXPECT_TRUE(SameCard(deal[0], Card(Suit::Club, Value::WildTwo)));  // still a wild two
    EXPECT_EQ(deal[1].value, Value::Joker);                            // the joker stays
    EXPECT_TRUE(SameCard(deal[2], Card(Suit::Diamond, Value::Ace)));
    EXPECT_TRUE(SameCard(deal[3], Card(Suit::Diamond, Value::King)));
    EXPECT_TRUE(SameCard(deal[4], Card(Suit::Spade, Value::Three)));
    // A drawn renaming is a permutation: five different cards again.
    int n = 0;
    CoachDrill pair("X", {kPair});
    for (int seed = 0; seed < 24; ++seed) {
        const auto d = pair.Next([&](int k) { return (seed + n++) % k; });
        std::set<std::pair<int, int>> cards;
        for (const Card& c : d) {
            cards.insert({static_cast<int>(c.suit), static_cast<int>(c.value)});
        }
        EXPECT_EQ(cards.size(), 5u);
        EXPECT_EQ(d[0].value, Value::Queen);
        EXPECT_EQ(d[0].suit == d[2].suit, true);  // the queen and king of one suit stay suited
    }
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

TEST(CoachVerdictFeed, EveryListenerHearsEachVerdictUntilItDropsItsToken) {
    CoachVerdictFeed feed;
    int first = 0, second = 0;
    auto a = feed.Subscribe([&](const CoachVerdict&) { ++first; });
    auto b = feed.Subscribe([&](const CoachVerdict& v) { second += v.heldMask; });
    feed.Publish(CoachVerdict{.heldMask = 3, .bestMask = 3, .heldEV = 1.0, .bestEV = 1.0});
    b.reset();
    feed.Publish(CoachVerdict{.heldMask = 5});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(feed.Listeners(), 1u);
}

}  // namespace
}  // namespace vp
