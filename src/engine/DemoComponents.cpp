// The behaviour of the demo screen (assets/screens/demo.json): one of each element kind, a
// template copied into a list, a waiting routine, the back key, a sound and an object that
// survives screen loads. It is small on purpose: docs/screens.md walks through it.

#include <string>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/ElementRef.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"

namespace vp {

namespace {

class DemoController : public Component {
  public:
    void Awake() override {
        RegisterHandler("AddPressed", [this] { AddPressed(); });
        RegisterHandler("DelayPressed", [this] { DelayPressed(); });
        RegisterHandler("ReloadPressed", [] { Engine::Get().LoadScreen("demo"); });
        RegisterToggleHandler("PanelToggled", [this](bool on) { panel_->SetActive(on); });
        RegisterChoiceHandler("SpeedChosen", [this](int index) {
            speedText_->SetText("speed: " + speed_->SelectedOption());
            (void)index;
        });
        CountVisit();
    }

    void Start() override {
        // The element references below are bound by now.
        row_ = &NeedTemplate("Row");
        click_ = addButton_->GetComponent<AudioSource>();
        panel_->SetActive(showPanel_->IsOn());
        speedText_->SetText("speed: " + speed_->SelectedOption());
    }

    void Update() override {
        // One press acts once, however long the key stays down.
        if (Input::GetBackKeyDown()) {
            ++backPresses_;
            status_->SetText("back pressed " + std::to_string(backPresses_));
        }
        backHeld_->SetActive(Input::GetBackKey());
    }

  private:
    // A plain element kept across screen loads: how often this screen was entered.
    static void CountVisit() {
        Engine& engine = Engine::Get();
        Element* visits = engine.Surviving().Find("DemoVisits");
        if (visits == nullptr) {
            visits = &engine.Surviving().CreateChild("DemoVisits", ElementKind::Text);
            visits->SetActive(false);
            visits->SetText("0");
        }
        visits->SetText(std::to_string(std::stoi(visits->Text()) + 1));
    }

    void AddPressed() {
        if (click_ != nullptr) click_->Play();
        ++clicks_;
        count_->SetText(std::to_string(clicks_));
        Element& row = Element::Instantiate(*row_, *list_);
        row.SetName("Row" + std::to_string(clicks_));
        row.rect.anchoredPosition = {0.0f, -40.0f * static_cast<float>(clicks_ - 1)};
        row.SetText("row " + std::to_string(clicks_));
    }

    void DelayPressed() {
        delay_.Stop();  // a second press starts the wait again
        delay_ = StartRoutine(Delayed());
    }

    Routine Delayed() {
        status_->SetText("waiting");
        co_await Wait(1.0);
        status_->SetText("done");
    }

    ElementRef count_{*this, "", "Count"};
    ElementRef status_{*this, "", "Status"};
    ElementRef panel_{*this, "", "Panel"};
    ElementRef list_{*this, "", "List"};
    ElementRef speed_{*this, "", "Speed"};
    ElementRef speedText_{*this, "", "SpeedText"};
    ElementRef backHeld_{*this, "", "BackHeld"};
    ElementRef addButton_{*this, "", "AddButton"};
    ElementRef showPanel_{*this, "", "ShowPanel"};
    const Element* row_ = nullptr;
    AudioSource* click_ = nullptr;
    RoutineHandle delay_;
    int clicks_ = 0;
    int backPresses_ = 0;
};

}  // namespace

// Called by the registry before its first use (a static registrar in a library object that
// nothing else references would be dropped by the linker).
void RegisterDemoComponents() {
    ComponentRegistry::Register<DemoController>("DemoController");
}

}  // namespace vp
