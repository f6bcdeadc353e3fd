#include "screens/Spinner.h"

#include "engine/Element.h"

namespace vp {

VP_REGISTER_COMPONENT(Spinner);

void Spinner::Update() {
    // Per frame, not per second: the spin speed follows the frame rate.
    element().rect.rotation -= 5.0f;
}

}  // namespace vp
