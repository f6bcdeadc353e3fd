/*
 * Edits a text in place and mirrors it to its element. The text is held in value_ and the focus
 * mark is added only when it is shown, so the "_" never gets into the value. In a frame typed text
 * is applied first, then Backspace, then onChange and last onSubmit, so Enter submits a value that
 * already holds that frame's typing.
 */
#include "screens/UITextField.h"

#include <algorithm>

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "engine/Input.h"

namespace vp {

void UITextField::Configure(const nlohmann::json& fields) {
    maxLength_ = static_cast<std::size_t>(std::max(1, ReadInt(fields, "maxLength", 32)));
}

void UITextField::Awake() {
    value_ = element().Text();
    element().AddClickListener([this] { Focus(true); });
}

void UITextField::SetValue(std::string value) {
    // Applies the same filter and length limit as typing, but does not call onChange.
    value_ = filter ? filter(value) : std::move(value);
    if (value_.size() > maxLength_) value_.resize(maxLength_);
    Show();
}

void UITextField::Focus(bool focused) {
    focused_ = focused;
    Show();
}

void UITextField::Show() {
    element().SetText(focused_ ? value_ + "_" : value_);
}

void UITextField::Update() {
    if (!focused_) return;
    const std::string before = value_;
    if (const std::string& typed = Input::TypedText(); !typed.empty()) {
        std::string next = value_ + typed;
        // The filter gets the whole new text, not just the typed part, so it can judge a character
        // by what stands before it.
        if (filter) next = filter(next);
        if (next.size() > maxLength_) next.resize(maxLength_);
        value_ = std::move(next);
    }
    for (int n = Input::GetNavKeyDown(NavKey::Backspace); n > 0 && !value_.empty(); --n) {
        // A whole UTF-8 character goes: its continuation bytes with it.
        while (!value_.empty() && (static_cast<unsigned char>(value_.back()) & 0xC0) == 0x80)
            value_.pop_back();
        if (!value_.empty()) value_.pop_back();
    }
    if (value_ != before) {
        Show();
        if (onChange) onChange();
    }
    if (Input::GetNavKeyDown(NavKey::Enter) && onSubmit) onSubmit();
}

VP_REGISTER_COMPONENT(UITextField);

}  // namespace vp
