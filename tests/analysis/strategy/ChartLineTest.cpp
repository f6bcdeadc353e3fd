/*
 * Checks the wording of strategy chart lines in both directions. Dealt cards and a hold mask are
 * turned into a hold type, then a line, then text; and text is parsed into a line and written
 * back. A vocabulary built from the paytable sits in the middle of both paths, because the wording
 * accepted for wild cards depends on the deck. The refusal test uses the same parser to show that
 * text outside the vocabulary yields false and a message.
 */
#include <gtest/gtest.h>

#include "analysis/DeckModel.h"
#include "analysis/OutcomeTables.h"
#include "analysis/strategy/ChartLine.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

// The line of one hold's type with every feature said: what a player reads off the cards.
std::string FullText(const Paytable& p, const char* cards, int mask, bool inPlace = false) {
    const HoldVocabulary words(p);
    const DeckModel deck = DeckModel::For(p.deck->Kind());
    std::array<int, 5> indices{};
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value; cards that fail to map are reported and the run goes on.
    EXPECT_TRUE(deck.IndicesOfCards(test::Hand(p, cards), indices));
    const HoldType t = words.TypeOf(words.Cards(indices), mask, words.Rows(), inPlace);
    // One position-dependent row is enough to make the order of the cards worth naming. Without
    // such a row the in-place feature is left out, so a Jacks or Better royal draw reads "3 to a
    // royal, QJT" with no word about sequence.
    bool ordered = false;
    for (const PaytableRow& row : p.rows) ordered = ordered || IsPositionDependent(*row.cc);
    ChartLine line = ChartLine::Base(t);
    for (HoldFeature f : FeaturesOf(t.category)) {
        // Each feature is pinned to the one value this hold has, so the text describes this hold
        // and not a range of holds.
        if (f != HoldFeature::InPlace || ordered) line.Constrain({f, false, {t.Get(f)}});
    }
    return LineText(line, words);
}

TEST(HoldVocabulary, NamesTheHoldsAPlayerSees) {
    const auto job = test::Variant("JACKS OR BETTER");
    const auto dw = test::Variant("DEUCES WILD");
    const auto jp = test::Variant("JOKER POKER");
    struct Case {
        const Paytable* p;
        const char* cards;
        // The lowest bit is the leftmost card: 0b00111 on "Qs Js Ts 9s 4d" holds Qs Js Ts and
        // discards 9s 4d.
        int mask;
        const char* text;
    };
    // Penalties are counted over the discards. For the lone ace of "Ah Kd 7c 4s 2h" the 2h shares
    // its suit (1 flush penalty), and K, 4 and 2 can each share a straight with an ace while 7
    // cannot (3 straight penalties). In the deuces row, 8 and 7 fit four straights: 4-8, 5-9, 6-T
    // and 7-J.
    const Case cases[] = {
        // Suited Ten..Ace, with a discarded nine of the suit (both penalties) and a low card.
        {job.get(), "Qs Js Ts 9s 4d", 0b00111,
         "3 to a royal, QJT, 1 flush penalty, 1 straight penalty"},
        {job.get(), "Qs Js Ts 9s 4d", 0b01111,
         "4 to a straight flush, 2 high, open, QJT9, no flush penalty, no straight penalty"},
        {job.get(), "Qs Js Ts 9s 4d", 0b11111, "stand pat on nothing"},
        {job.get(), "Ah Kd 7c 4s 2h", 0b00011, "2 unsuited cards, 2 high, AK, no straight penalty"},
        {job.get(), "Ah Kd 7c 4s 2h", 0b00001,
         "single card, A, 1 flush penalty, 3 straight penalties"},
        {job.get(), "Ac Ad 4h 2s 9c", 0b00011, "pair, A"},
        {job.get(), "Ac Ad Ah 4s 9c", 0b01111, "three of a kind + kicker, A, kicker 4"},
        {job.get(), "9c 9d 5h 5s Kc", 0b01111, "two pair, 9955"},
        {job.get(), "8c 9d Th Js 2c", 0b01111,
         "4 to a straight, open, 1 high, JT98, no straight penalty"},
        {job.get(), "Ac 2d 3h 4s 9c", 0b01111,
         "4 to a straight, inside, 1 high, A432, no straight penalty"},
        // Wild twos count among the cards held; with several wild cards the line says how many.
        {dw.get(), "2c 2d 7h 8h Kd", 0b01111,
         "2 deuces: 4 to a straight flush, 0 high, 4 straights, 87, no flush penalty, no straight "
         "penalty"},
        {dw.get(), "2c 2d 7h 8h Kd", 0b00011, "2 deuces only"},
        {dw.get(), "2c 7d 7h 8h Kd", 0b00111, "1 deuce: three of a kind, 7"},
        {dw.get(), "Th Jh Qh 5c 9d", 0b00111,
         "no deuces: 3 to a royal, QJT, no flush penalty, 1 straight penalty"},
        // The joker, and a royal draw whose cards stand where a royal in sequence wants them.
        {jp.get(), "X Kd Qd 5c 3h", 0b00111,
         "joker: 3 to a royal, out of sequence, KQ, no flush penalty, no straight penalty"},
        {jp.get(), "Ts Js Qs 5c 3h", 0b00111,
         "no joker: 3 to a royal, in sequence, QJT, no flush penalty, no straight penalty"},
    };
    for (const Case& c : cases) {
        // The two joker rows share a mask, so the first card tells them apart: the hand starting
        // with T is passed as in place, the one starting with X is not and must read "out of
        // sequence".
        const bool inPlace = c.p == jp.get() && c.mask == 0b00111 && std::string(c.cards)[0] == 'T';
        EXPECT_EQ(FullText(*c.p, c.cards, c.mask, inPlace), c.text) << c.cards << " " << c.mask;
    }
}

TEST(ChartLine, ReadsBackWhatItWrites) {
    const auto dw = test::Variant("DEUCES WILD");
    const auto job = test::Variant("JACKS OR BETTER");
    const auto jp = test::Variant("JOKER POKER");
    // Each text is already in the exact form the writer produces, including the order of its
    // alternatives and ranges such as "K-J". A new entry must be written that way too, or the
    // comparison of texts fails.
    const std::pair<const Paytable*, const char*> texts[] = {
        {job.get(), "stand pat on ROYAL FLUSH or 4 OF A KIND"},
        {job.get(), "3 to a royal, AKQ or KQJ, no flush penalty"},
        {job.get(), "4 to a straight, inside, 3 or 4 high"},
        {job.get(), "single card, J-A, not 2 or 3 straight penalties"},
        {job.get(), "pair, K-J"},
        {job.get(), "two pair, AAKK or QQ77"},
        {job.get(), "three of a kind + kicker, A, kicker 2-4"},
        {job.get(), "2 unsuited cards, 2 high, QJ or KQ"},
        {job.get(), "discard everything"},
        {dw.get(), "2 deuces only"},
        {dw.get(), "1 or 2 deuces: four of a kind"},
        {dw.get(), "any deuces: 4 to a royal"},
        {dw.get(), "no deuces: 3 to a straight flush, 3 straights or 2 straights"},
        {jp.get(), "joker: 4 to a flush, 1 or 2 high"},
        {jp.get(), "joker or not: three of a kind"},
        {jp.get(), "no joker: 3 to a royal, in sequence"},
    };
    for (const auto& [p, text] : texts) {
        const HoldVocabulary words(*p);
        ChartLine line;
        std::string error;
        // Fatal, because the checks that follow would otherwise run on a line that was never
        // properly parsed.
        ASSERT_TRUE(ParseLine(text, words, line, error)) << text << ": " << error;
        EXPECT_EQ(LineText(line, words), text);
        // The second parse compares the lines themselves, so a part that the text carries but the
        // equality of lines treats differently would show up here.
        ChartLine again;
        ASSERT_TRUE(ParseLine(LineText(line, words), words, again, error));
        EXPECT_EQ(again, line) << text;
    }
}

TEST(ChartLine, RefusesWhatIsNoLine) {
    const auto job = test::Variant("JACKS OR BETTER");
    const auto dw = test::Variant("DEUCES WILD");
    const HoldVocabulary words(*job);
    const char* bad[] = {
        "",
        "hold the good cards",
        "3 to a royal, AKQJ",        // four values for three cards
        "pair, 2 high",              // a pair names no high cards
        "stand pat on A FULL BOAT",  // no such row
        "2 deuces: 4 to a royal",    // no wild cards in this deck
        "single card, J, J",         // the same thing twice
        "7 to a flush",
        "4 to a straight, open, 3 high, ",  // an empty part
    };
    for (const char* text : bad) {
        // A new line and message for each text, so a message left by an earlier refusal cannot
        // satisfy the check below.
        ChartLine line;
        std::string error;
        EXPECT_FALSE(ParseLine(text, words, line, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    ChartLine line;
    std::string error;
    // The word for the wild card has to suit the deck: "joker" is refused for Deuces Wild,
    // although "pair" alone is a known category.
    EXPECT_FALSE(ParseLine("joker: pair", HoldVocabulary(*dw), line, error));
}

}  // namespace
}  // namespace vp
