#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "cards/Card.h"
#include "engine/Component.h"

namespace vp {

class Element;

// One of the five small cards of the not-optimal panel ("TrainerCard1".."TrainerCard5"): a
// back and a face picture. Fields name the parts: {"faceImage": "Face", "backImage": "Back"}.
class UICardTrainer : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Start() override;

    // The face of the card, or for Nothing the back.
    void Flip(Suit suit, Value value);

    Value cardValue = Value::Nothing;
    // The picture the face shows.
    std::string face;
    Element* faceImage = nullptr;
    Element* backImage = nullptr;

  private:
    void Resolve();

    std::string facePath_ = "Face";
    std::string backPath_ = "Back";
};

}  // namespace vp
