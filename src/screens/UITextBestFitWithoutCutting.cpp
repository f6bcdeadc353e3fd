#include "screens/UITextBestFitWithoutCutting.h"

#include "engine/Element.h"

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
        const float fontSize = text_->FontSize();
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
