#pragma once

#include "engine/Component.h"

namespace vp {

// Keeps a best-fit text from growing into a font that would be cut: when the text's box is
// at least twice as tall as the font size the text is drawn at (Engine::Text), the box is
// shrunk to one line of that size.
class UITextBestFitWithoutCutting : public Component {
  public:
    void Start() override;

  private:
    Routine Fit();
    Element* text_ = nullptr;
};

}  // namespace vp
