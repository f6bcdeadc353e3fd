/*
 * Turns a round's record into JSON text and reads it back. Reading goes in stages: the stake, the
 * format and kind, the paytable, the bet and coin value, and last the cards, checked against a
 * deck. Without a readable stake there is no record at all; a failure after that gives a
 * stake-only record with the reason beside it. A bad pile is the exception: it is dropped and the
 * deal still stands.
 */
#include "game/RoundRecord.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "analysis/PaytableDefinition.h"
#include "analysis/PaytableFile.h"
#include "cards/CardText.h"
#include "cards/Deck.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "game/Money.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

using nlohmann::json;

// The player's table a record names ("file:NAME.json#HASH"), from paytables/ of the data
// directory, when its rows still hash alike; null otherwise.
std::unique_ptr<Paytable> OwnPaytableFor(const std::string& name) {
    std::string file;
    std::string hash;
    if (!ParseFileRecordName(name, file, hash)) return nullptr;
    PaytableLoad load = LoadPaytableFile((DataDirectory::Get() / "paytables" / file).string());
    // The null test has to come first, since the hash is computed from the loaded table.
    if (!load.paytable || PaytableDefinition::Of(*load.paytable).RowsHashText() != hash)
        return nullptr;
    return std::move(load.paytable);
}

// The pointer leads into r itself, so it is good only while r lives unchanged. Null means the key
// is absent; a JSON null that is present gives a non-null pointer.
const json* Member(const json& r, const char* key) {
    const auto it = r.find(key);
    return it == r.end() ? nullptr : &*it;
}

// Both limits are inclusive. A missing key, a text or a fraction gives nullopt, and so does 5.0,
// which JSON keeps as a floating-point number.
std::optional<std::int64_t> Integer(const json& r, const char* key, std::int64_t low,
                                    std::int64_t high) {
    const json* v = Member(r, key);
    if (v == nullptr || !v->is_number_integer()) return std::nullopt;
    // An unsigned number past the signed range reads as its wrapped value; refuse it.
    if (v->is_number_unsigned() &&
        v->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const std::int64_t n = v->get<std::int64_t>();
    if (n < low || n > high) return std::nullopt;
    return n;
}

// A card text of this deck; texts are two letters (one for the joker) and nothing longer is
// echoed.
std::optional<Card> ReadCard(const json& text, const Deck& deck, std::string& problem) {
    if (!text.is_string() || text.get_ref<const std::string&>().size() > 2) {
        problem = "a card is not a card text";
        return std::nullopt;
    }
    CardParse p = ParseCard(text.get_ref<const std::string&>(), deck);
    if (!p.card) problem = p.error;
    return p.card;
}

// Checks the shape of the list first and leaves the verdict on the cards themselves to ParseHand.
// When the shape is wrong, cards is left untouched.
bool ReadFive(const json* list, const Deck& deck, std::array<Card, 5>& cards,
              std::string& problem) {
    if (list == nullptr || !list->is_array() || list->size() != 5) {
        problem = "its five cards are missing";
        return false;
    }
    std::vector<std::string> texts;
    for (const json& t : *list) {
        if (!t.is_string() || t.get_ref<const std::string&>().size() > 2) {
            problem = "a card is not a card text";
            return false;
        }
        texts.push_back(t.get<std::string>());
    }
    return ParseHand(texts, deck, cards, problem);
}

// The pile under the hand: the deck's other cards, each once. Anything else is no pile.
bool ReadPile(const json& list, const Deck& deck, const std::array<Card, 5>& hand,
              std::vector<Card>& pile, std::string& problem) {
    // With a 52-card deck and a hand of five, the pile must hold exactly 47 cards.
    if (!list.is_array() || list.size() + hand.size() != deck.cards.size()) {
        problem = "the pile is not the rest of the deck";
        return false;
    }
    std::vector<bool> seen(64, false);
    // Ticks a card off by its position in the deck. False means it is not in this deck, lies past
    // the 64 slots or was ticked before.
    const auto mark = [&seen, &deck](const Card& c) {
        const auto at = std::find_if(deck.cards.begin(), deck.cards.end(),
                                     [&c](const Card& d) { return SameCard(c, d); });
        const auto i = static_cast<std::size_t>(at - deck.cards.begin());
        if (at == deck.cards.end() || i >= seen.size() || seen[i]) return false;
        seen[i] = true;
        return true;
    };
    // The hand is ticked off first, so a pile card that is also in the hand counts as a repeat.
    for (const Card& c : hand) mark(c);
    // The pile fills up card by card, so a failure leaves it half filled and the caller has to
    // clear it.
    pile.clear();
    for (const json& t : list) {
        const auto card = ReadCard(t, deck, problem);
        if (!card) return false;
        if (!mark(*card)) {
            problem = "the pile holds " + CardToText(*card) + " twice";
            return false;
        }
        pile.push_back(*card);
    }
    return true;
}

// Keeps the order given, so the pile's top card stays first in the text.
json Texts(const auto& cards) {
    json out = json::array();
    for (const Card& c : cards) out.push_back(CardToText(c));
    return out;
}

}  // namespace

// All other fields keep their defaults, kind Stake among them, which is why Read also uses this to
// strip a record back to its stake.
RoundRecord RoundRecord::ForStake(std::int64_t amount) {
    RoundRecord r;
    r.stake = amount;
    return r;
}

std::string RoundRecord::ToText() const {
    // The stake alone is written as the first format wrote it.
    if (kind == Kind::Stake) return json{{"stake", stake}}.dump();
    json r{{"version", kVersion}, {"kind", kind == Kind::Deal ? "deal" : "doubleUp"},
           {"stake", stake},      {"variant", variant},
           {"bet", bet},          {"coinsPerBet", coinsPerBet}};
    if (kind == Kind::Deal) {
        r["hand"] = Texts(cards);
        r["holds"] = holds;
        r["drawn"] = drawn;
        r["pile"] = Texts(pile);
    } else {
        r["cards"] = Texts(cards);
        r["doubleUpCounter"] = doubleUpCounter;
    }
    return r.dump();
}

RoundReading RoundRecord::Read(std::string_view text) {
    RoundReading reading;
    // With exceptions switched off, malformed text becomes a discarded value, which is no object
    // and so fails the next test.
    const json r = json::parse(text, nullptr, false);
    if (!r.is_object()) {
        reading.problem = "it is not a record";
        return reading;
    }
    // Zero and negative stakes count as unreadable, so a record that is returned has a stake of at
    // least 1.
    const auto stake = Integer(r, "stake", 1, std::numeric_limits<std::int64_t>::max());
    if (!stake) {
        reading.problem = "it holds no stake";
        return reading;
    }
    RoundRecord& record = reading.record.emplace(ForStake(*stake));
    std::string& problem = reading.problem;
    // From here on, whatever does not read leaves the stake alone.
    const auto asStake = [&reading, &record](std::string why) {
        // Replaces the whole record, so a variant, bet or cards read before the failure do not
        // linger in it.
        record = ForStake(record.stake);
        reading.problem = std::move(why);
        return reading;
    };

    const json* version = Member(r, "version");
    Kind kind = Kind::Stake;
    if (version == nullptr) {
        // The first format: a deal has its hand, a stake alone has nothing more.
        if (Member(r, "hand") == nullptr) return asStake("its cards were not dealt yet");
        kind = Kind::Deal;
    } else {
        // Only the integer 2 passes; the text "2" or a version 3 leaves the stake alone.
        if (!version->is_number_integer() || version->get<std::int64_t>() != kVersion)
            return asStake("it is of a format this game does not know");
        const json* k = Member(r, "kind");
        if (k != nullptr && *k == "deal") {
            kind = Kind::Deal;
        } else if (k != nullptr && *k == "doubleUp") {
            kind = Kind::DoubleUp;
        } else {
            return asStake("it names no deal and no double-up");
        }
    }

    const json* variant = Member(r, "variant");
    std::unique_ptr<Paytable> paytable;
    std::string recordedName;
    // A name that is not text, or is longer than 96 bytes, skips both lookups and ends as an
    // unknown variant.
    if (variant != nullptr && variant->is_string() &&
        variant->get_ref<const std::string&>().size() <= 96) {
        paytable = VariantCatalogue::Create(variant->get<std::string>(), false);
        // A table of the player's own is named by its file and its rows: the round resumes
        // only while that file holds those very rows.
        if (!paytable) {
            paytable = OwnPaytableFor(variant->get<std::string>());
            if (paytable) recordedName = variant->get<std::string>();
        }
    }
    if (!paytable) return asStake("it names no variant of this game");
    const auto bet = Integer(r, "bet", 1, 5);
    // This upper limit keeps the product below small: at most 5 x 2147483647 = 10737418235, far
    // inside 64 bits.
    const auto coinsPerBet = Integer(r, "coinsPerBet", 1, std::numeric_limits<std::int32_t>::max());
    if (!bet || !coinsPerBet) return asStake("its bet or coin value is not one of this game");
    // A table of the player's own keeps its full recorded name, so that writing the record again
    // still names the same file and rows.
    record.variant = recordedName.empty() ? std::string(paytable->ClassName()) : recordedName;
    record.bet = static_cast<int>(*bet);
    record.coinsPerBet = *coinsPerBet;

    // A double-up needs a known variant too, but its stake is not compared with the bet as a
    // deal's is.
    if (kind == Kind::DoubleUp) {
        const StandardDeck plain;
        const auto counter = Integer(r, "doubleUpCounter", 0, 4);
        if (!counter) return asStake("its double-up series is not one of this game");
        if (!ReadFive(Member(r, "cards"), plain, record.cards, problem))
            return asStake("its cards do not read: " + problem);
        record.doubleUpCounter = static_cast<int>(*counter);
        record.kind = Kind::DoubleUp;
        return reading;
    }

    // Bet 5 at 25 coins must have a stake of 125; with any other stake the fields contradict each
    // other.
    if (CreditsToCoins(record.bet, record.coinsPerBet) != record.stake)
        return asStake("its stake is not its bet");
    // The deck belongs to paytable, which has to stay alive until the cards are read.
    const Deck& deck = *paytable->deck;
    if (!ReadFive(Member(r, "hand"), deck, record.cards, problem))
        return asStake("its cards do not read: " + problem);
    // Holds may be absent, but a malformed list costs the whole round, not just the holds.
    if (const json* holds = Member(r, "holds")) {
        if (!holds->is_array() || holds->size() != 5) return asStake("its holds do not read");
        for (std::size_t i = 0; i < 5; ++i) {
            const json& h = (*holds)[i];
            // Without the integer test 1.0 would pass, because the JSON library compares numbers
            // by value.
            if (!h.is_number_integer() || (h != 0 && h != 1))
                return asStake("its holds do not read");
            record.holds[i] = h.get<int>();
        }
    }
    if (const json* drawn = Member(r, "drawn")) {
        if (!drawn->is_boolean()) return asStake("its draw does not read");
        record.drawn = drawn->get<bool>();
    }
    if (const json* pile = Member(r, "pile")) {
        std::string why;
        if (!ReadPile(*pile, deck, record.cards, record.pile, why)) {
            // The hand is all the player saw; the rest is dealt from a fresh shuffle.
            Log::Warning("The pile of the interrupted deal does not read (" + why +
                         "); the cards still to come are shuffled anew");
            // ReadPile may have stopped halfway, and only an empty pile means "not recorded".
            record.pile.clear();
        }
    }
    // Set last, so the record stays of kind Stake until everything required has passed.
    record.kind = Kind::Deal;
    problem.clear();
    return reading;
}

}  // namespace vp
