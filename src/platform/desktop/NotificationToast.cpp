/*
 * Shows short messages one at a time on the running engine, keeping the rest in a first-in,
 * first-out queue. ShowMessage adds to the queue and starts a toast at once when none is up; after
 * that Update counts the time and Dismiss moves on to the next entry. The toast_ pointer doubles
 * as the busy flag, so it must be null whenever no element is on screen.
 */
#include "platform/desktop/NotificationToast.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

NotificationToast& NotificationToast::Instance() {
    return EngineContext::Current().Get<NotificationToast>();
}

void NotificationToast::ShowToast(const std::string& title, const std::string& text) {
    Log::Info("Notification: " + title + " - " + text);
    ShowMessage(title, text);
}

void NotificationToast::ShowMessage(const std::string& title, const std::string& text) {
    // Without an engine the message is dropped, not kept for later; ShowToast has logged its text
    // by then.
    if (Engine::Current() == nullptr) return;
    queue_.emplace_back(title, text);
    if (toast_ == nullptr) ShowNext();
}

void NotificationToast::ShowNext() {
    Engine* engine = Engine::Current();
    if (engine == nullptr || queue_.empty()) return;
    // Copies both strings, because pop_front destroys the entry they came from.
    const auto [title, text] = queue_.front();
    queue_.pop_front();
    Element& t = engine->Surviving().CreateChild("NotificationToast", ElementKind::Picture);
    t.rect.anchorMin = {0.0f, 1.0f};
    t.rect.anchorMax = {1.0f, 1.0f};
    t.rect.pivot = {0.5f, 1.0f};
    t.rect.anchoredPosition = {0.0f, -16.0f};
    t.rect.sizeDelta = {-32.0f, 150.0f};
    t.SetColor(Color{0.12f, 0.12f, 0.14f, 0.95f});
    const auto line = [&t](const char* name, const std::string& value, float y, float size) {
        Element& e = t.CreateChild(name, ElementKind::Text);
        e.rect.anchorMin = {0.0f, 0.5f};
        e.rect.anchorMax = {1.0f, 0.5f};
        e.rect.anchoredPosition = {0.0f, y};
        e.rect.sizeDelta = {-40.0f, size * 1.6f};
        e.SetFontSize(size);
        e.SetAlignment("left");
        e.SetText(value);
    };
    line("Title", title, 30.0f, 30.0f);
    line("Text", text, -25.0f, 24.0f);
    toast_ = &t;
    shown_ = 0;
}

void NotificationToast::Update(float dt) {
    if (toast_ == nullptr) return;
    shown_ += dt;
    if (shown_ >= SECONDS) Dismiss();
}

// With an empty queue ShowNext returns early and toast_ stays null, so the next ShowMessage
// displays immediately.
void NotificationToast::Dismiss() {
    if (toast_ != nullptr) Element::Destroy(*toast_);
    toast_ = nullptr;
    ShowNext();
}

void NotificationToast::Forget() {
    toast_ = nullptr;
    queue_.clear();
}

}  // namespace vp
