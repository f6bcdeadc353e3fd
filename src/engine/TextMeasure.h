#pragma once

namespace vp {

class Element;

// The size a text element is drawn at. A text too large for its box is drawn smaller than its
// font size (in steps of a tenth, down to half the size) before it is allowed to overflow, so
// the size drawn can differ from the size asked. The window answers with its own fonts; this
// base answers by a fixed measure that runs the same steps, so that headless runs give the
// same text in the same box the same size every time: every character is 0.6 font sizes wide
// (a space 0.32), lines are 1.17 font sizes apart, words wrap at spaces and "\n" breaks a line.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // The font size, in the element's layout units, at which its text is drawn in its box. An
    // empty text, or an empty box, is drawn at its font size.
    virtual float DrawnFontSize(const Element& text) const;
};

}  // namespace vp
