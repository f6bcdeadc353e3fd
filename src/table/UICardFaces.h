#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "cards/Card.h"
#include "engine/Component.h"

namespace vp {

// The card face pictures of the screen, shared by every card view. Fields name the picture of
// each face ("SpadeTwo".."SpadeAce", "SpadeWildTwo", the same for Heart, Diamond and Club, and
// "Joker"); a face left out uses its own name as the picture name.
class UICardFaces : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    // suit -> (value -> picture). There is no entry for Nothing; callers check for it.
    static inline std::map<Suit, std::map<Value, std::string>> suitDict;

    // The face name of a card: "HeartQueen", "ClubWildTwo", "Joker".
    static std::string FaceName(Suit suit, Value value);
    // The enumeration names: "Spade", "Ace", "WildTwo", "Joker", "Nothing".
    static std::string_view SuitName(Suit suit);
    static std::string_view ValueName(Value value);
    // The picture for a card; "" when the table has none.
    static std::string Picture(Suit suit, Value value);

  private:
    std::map<std::string, std::string, std::less<>> pictures_;
};

}  // namespace vp
