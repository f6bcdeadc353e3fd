#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Element.h"

namespace vp {

// The component of type T on the element a name or path points to; a missing element or
// component fails loudly, naming the screen, the path and the component asking.
template <class T>
T& NeedComponentOn(const Component& owner, std::string_view nameOrPath) {
    Element& e = owner.Need(nameOrPath);
    T* c = e.GetComponent<T>();
    if (c == nullptr)
        throw std::runtime_error(owner.Describe() + ": the element \"" + std::string(nameOrPath) +
                                 "\" lacks its component");
    return *c;
}

// Every button press plays the shared button sound first.
void PlayClick();
// The player's sound settings: every sound at 1 or 0 by "IsSoundOn", then the ambient loop at
// 1 or 0 by "IsAmbientOn".
void ApplySoundSettings();
// The ambient loop's factor while an ad shows (0) and after it (1); only while the player has
// the ambient loop on.
void SetAmbientForAd(float factor);

}  // namespace vp
