#pragma once

#include "engine/Component.h"

namespace vp {

// A busy indicator: turns its element 5 degrees clockwise every frame.
class Spinner : public Component {
  public:
    void Update() override;
};

}  // namespace vp
