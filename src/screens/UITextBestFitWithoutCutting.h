#pragma once

#include "engine/Component.h"

namespace vp {

// Keeps a best-fit text from growing into a font that would be cut: when the text's box is
// at least twice as tall as its font size, the box is shrunk to one line's height.
class UITextBestFitWithoutCutting : public Component {
  public:
    void Start() override;

  private:
    Routine Fit();
    Element* text_ = nullptr;
};

}  // namespace vp
