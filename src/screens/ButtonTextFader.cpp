/*
 * Switches a button on or off and blends its label's colour to match. SetInteractible records the
 * start and target colours, and Update moves between them until the fade is done.
 */
#include "screens/ButtonTextFader.h"

#include <algorithm>

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "engine/Time.h"

namespace vp {

VP_REGISTER_COMPONENT(ButtonTextFader);

void ButtonTextFader::Configure(const nlohmann::json& fields) {
    activeColor = ReadColor(fields, "activeColor", activeColor);
    inactiveColor = ReadColor(fields, "inactiveColor", inactiveColor);
    fadeDuration = ReadFloat(fields, "fadeDuration", fadeDuration);
}

void ButtonTextFader::Awake() {
    button_ = &element();
    BindReferences();  // its button may be switched before it starts
}

bool ButtonTextFader::IsInteractible() const {
    return element().Interactable();
}

void ButtonTextFader::SetInteractible(bool isInteractible) {
    element().SetInteractable(isInteractible);
    if (buttonText_ == nullptr) return;
    const Color target = isInteractible ? activeColor : inactiveColor;
    // A duration of zero or less must also end here, because Update divides by it.
    if (fadeDuration <= 0.0f || !element().ActiveInHierarchy()) {
        // Nothing to watch while hidden: the label takes its colour at once.
        buttonText_->SetColor(target);
        fading_ = false;
        return;
    }
    // Starts from the colour now shown, so a switch in mid-fade does not jump. With the default
    // colours, halfway to inactive the alpha is 1 + (0.35 - 1) * 0.5 = 0.675, and a fade back
    // begins there.
    fadeFrom_ = buttonText_->GetColor();
    fadeTo_ = target;
    fadeElapsed_ = 0.0f;
    fading_ = true;
}

void ButtonTextFader::Update() {
    if (!fading_ || buttonText_ == nullptr) return;
    fadeElapsed_ += Time::DeltaTime();
    // The clamp keeps a long frame from overshooting the target: 0.25 s into a 0.1 s fade gives 1,
    // not 2.5.
    const float t = std::clamp(fadeElapsed_ / fadeDuration, 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    buttonText_->SetColor({mix(fadeFrom_.r, fadeTo_.r), mix(fadeFrom_.g, fadeTo_.g),
                           mix(fadeFrom_.b, fadeTo_.b), mix(fadeFrom_.a, fadeTo_.a)});
    if (t >= 1.0f) fading_ = false;
}

}  // namespace vp
