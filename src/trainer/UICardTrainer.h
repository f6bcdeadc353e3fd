#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"

namespace vp {

class Element;

// One of the five small cards of the not-optimal panel ("TrainerCard1".."TrainerCard5"): a
// back and a face picture. Fields name the parts: {"faceImage": "Face", "backImage": "Back"}.
class UICardTrainer : public Component {
  public:
    void Start() override;

    // The face of the card, or for Nothing the back.
    void Flip(Suit suit, Value value);

    Value cardValue = Value::Nothing;
    // The picture the face shows.
    std::string face;
    ElementRef faceImage{*this, "faceImage", "Face", RefScope::Below};
    ElementRef backImage{*this, "backImage", "Back", RefScope::Below};

  private:
    void SetUp();

    bool setUp_ = false;
};

}  // namespace vp
