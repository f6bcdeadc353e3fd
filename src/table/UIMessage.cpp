/*
 * Runs a text banner in one of two modes, told apart by activateCounter: cycling through messages,
 * or holding a fixed text. Update does nothing in the fixed mode; in the cycle it counts
 * timeCounter down and moves on once it has run out.
 */
#include "table/UIMessage.h"

#include "engine/Element.h"
#include "engine/Time.h"

namespace vp {

VP_REGISTER_COMPONENT(UIMessage);

void UIMessage::Awake() {
    BindReferences();  // the game writes to it before it starts
    messageText_->SetText("");
}

const std::string& UIMessage::Text() const {
    return messageText_->Text();
}

void UIMessage::Init(const std::string& modeName) {
    // Changes the stored texts only; the banner shows them from the next ShowNextMessage.
    messages = {modeName, "BET 5 CREDITS", "GOOD LUCK"};
}

void UIMessage::Show() {
    activateCounter = true;
    element().SetActive(true);
    messageCounter = 0;
    ShowNextMessage();
}

void UIMessage::Show(const std::string& text) {
    activateCounter = false;
    element().SetActive(true);
    messageText_->SetText(text);
}

void UIMessage::Hide() {
    element().SetActive(false);
}

void UIMessage::ShowNextMessage() {
    timeCounter = 2.0f;
    messageText_->SetText(messages[static_cast<std::size_t>(messageCounter)]);
    // Points to the message after the one just shown, wrapping 0, 1, 2, 0.
    messageCounter = (messageCounter + 1) % static_cast<int>(messages.size());
}

void UIMessage::Update() {
    if (!activateCounter) return;
    if (timeCounter > 0.0f) {
        timeCounter -= Time::DeltaTime();
    } else {
        ShowNextMessage();
    }
}

}  // namespace vp
