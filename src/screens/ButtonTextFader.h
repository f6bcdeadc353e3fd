#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "engine/Geometry.h"

namespace vp {

// A button whose label fades between two colours with its enabled state.
// Fields: {"buttonText": "Text", "activeColor": "#ffffffff", "inactiveColor": "#ffffff59",
//          "fadeDuration": 0.1}.
class ButtonTextFader : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

    // Sets the button's interactable state, then fades the label to the matching colour over
    // fadeDuration seconds of game time.
    void SetInteractible(bool isInteractible);
    bool IsInteractible() const;

    Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color inactiveColor{1.0f, 1.0f, 1.0f, 0.35f};
    float fadeDuration = 0.1f;

  private:
    Element* button_ = nullptr;
    ElementRef buttonText_{*this, "buttonText", "Text", RefScope::Below};
    Color fadeFrom_{};
    Color fadeTo_{};
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;
};

}  // namespace vp
