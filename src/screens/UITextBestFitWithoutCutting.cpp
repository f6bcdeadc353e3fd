#include "screens/UITextBestFitWithoutCutting.h"

#include "engine/Element.h"
#include "engine/Engine.h"

namespace vp {

VP_REGISTER_COMPONENT(UITextBestFitWithoutCutting);

void UITextBestFitWithoutCutting::Start() {
    text_ = &element();
    StartRoutine(Fit());
}

Routine UITextBestFitWithoutCutting::Fit() {
    co_await NextFrame();  // the text has been laid out
    float height = text_->Size().y;
    for (;;) {
        // The size the text is drawn at, which the fitting may have made smaller than its
        // font size; the drawing backend knows it.
        const float fontSize = Engine::Get().Text().DrawnFontSize(*text_);
        if (height >= 2.0f * fontSize) {
            text_->rect.sizeDelta.y = fontSize;
            co_await NextFrame();
            height = text_->Size().y;
        } else {
            co_await NextFrame();
        }
    }
}

}  // namespace vp
