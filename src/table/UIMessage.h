#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"

namespace vp {

// The banner of the game screen ("MessageImage"): between rounds it cycles the variant's
// name, "BET 5 CREDITS" and "GOOD LUCK", two seconds each, or shows one fixed text.
// Fields: {"messageText": "Text"}.
class UIMessage : public Component {
  public:
    void Awake() override;
    void Update() override;

    void Init(const std::string& modeName);
    // Starts the cycle at the mode name.
    void Show();
    // Shows a fixed text until the banner is hidden or the cycle started.
    void Show(const std::string& text);
    void Hide();
    void ShowNextMessage();

    const std::string& Text() const;

    std::array<std::string, 3> messages{"", "BET 5 CREDITS", "GOOD LUCK"};
    int messageCounter = 0;
    float timeCounter = 0.0f;
    bool activateCounter = false;

  private:
    ElementRef messageText_{*this, "messageText", "Text", RefScope::Below};
};

}  // namespace vp
