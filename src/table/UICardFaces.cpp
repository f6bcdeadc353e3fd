/*
 * Builds one static table from suit and value to picture name, so a card view can look up a
 * picture without holding an instance. Configure collects the pictures named in the fields. Awake
 * then enters the named picture for each face, or the face's own name where none was given, so
 * Configure has to run first for its pictures to count. The name functions work from constant
 * arrays and don't need the table.
 */
#include "table/UICardFaces.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace vp {

VP_REGISTER_COMPONENT(UICardFaces);

namespace {
constexpr std::array<std::pair<Suit, const char*>, 4> kSuits{{{Suit::Spade, "Spade"},
                                                              {Suit::Heart, "Heart"},
                                                              {Suit::Diamond, "Diamond"},
                                                              {Suit::Club, "Club"}}};
// Indexed by the numeric value of Value, so the order here must follow the enumeration.
constexpr std::array<const char*, 16> kValueNames{
    "Two", "Three", "Four",  "Five", "Six", "Seven", "Eight",   "Nine",
    "Ten", "Jack",  "Queen", "King", "Ace", "Joker", "WildTwo", "Nothing"};

}  // namespace

std::string_view UICardFaces::SuitName(Suit suit) {
    for (const auto& [s, name] : kSuits)
        if (s == suit) return name;
    return "Spade";
}

std::string_view UICardFaces::ValueName(Value value) {
    const auto index = static_cast<std::size_t>(value);
    // A number outside the enumeration reads as "Nothing" instead of running past the array.
    return index < kValueNames.size() ? kValueNames[index] : "Nothing";
}

std::string UICardFaces::FaceName(Suit suit, Value value) {
    // The joker's name carries no suit, whichever suit the card has.
    if (value == Value::Joker) return "Joker";
    std::string name(SuitName(suit));
    name += ValueName(value);
    return name;
}

std::string UICardFaces::Picture(Suit suit, Value value) {
    // Looks up with find, since operator[] would insert empty entries into the shared table.
    const auto s = suitDict.find(suit);
    if (s == suitDict.end()) return "";
    const auto v = s->second.find(value);
    return v == s->second.end() ? "" : v->second;
}

void UICardFaces::Configure(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    for (const auto& [key, value] : fields.items()) {
        if (value.is_string()) {
            pictures_.insert_or_assign(key, value.get<std::string>());
        } else {
            Log::Warning("UICardFaces: the picture of \"" + key + "\" is not a name");
        }
    }
}

void UICardFaces::Awake() {
    auto picture = [this](const std::string& face) {
        const auto it = pictures_.find(face);
        return it == pictures_.end() ? face : it->second;
    };
    // The table is static and outlives the component, so entries of an earlier instance are
    // dropped first.
    suitDict.clear();
    for (const auto& [suit, name] : kSuits) {
        auto& values = suitDict[suit];
        for (int v = static_cast<int>(Value::Two); v <= static_cast<int>(Value::Ace); ++v)
            values[static_cast<Value>(v)] = picture(FaceName(suit, static_cast<Value>(v)));
        values[Value::WildTwo] = picture(FaceName(suit, Value::WildTwo));
        // The joker is entered under Club alone: Picture(Suit::Spade, Value::Joker) gives "".
        if (suit == Suit::Club) values[Value::Joker] = picture("Joker");
    }
}

}  // namespace vp
