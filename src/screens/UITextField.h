#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Component.h"

namespace vp {

// A one-line text the player types into, on a text element: while it has the focus, typed
// text is added (through `filter`, which keeps what may be typed), Backspace takes the last
// character away, Enter calls onSubmit; a "_" after the text shows the focus. A press on the
// element gives it the focus. Fields: {"maxLength": 32}.
class UITextField : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

    const std::string& Value() const { return value_; }
    void SetValue(std::string value);
    bool Focused() const { return focused_; }
    void Focus(bool focused);

    std::function<std::string(const std::string&)> filter;
    std::function<void()> onSubmit;
    std::function<void()> onChange;

  private:
    void Show();

    std::string value_;
    std::size_t maxLength_ = 32;
    bool focused_ = false;
};

}  // namespace vp
