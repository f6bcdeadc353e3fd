#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Screen.h"

namespace vp::test {

// A shared journal of lifecycle steps, written by Recorder components.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Notes every lifecycle step as "<label>.<step>"; its label comes from the "label" field.
class Recorder : public Component {
  public:
    Recorder() = default;
    explicit Recorder(std::string name) : label(std::move(name)) {}
    void Configure(const nlohmann::json& fields) override {
        label = fields.value("label", std::string("?"));
    }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordFrames) Note("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnPointerEnter(const PointerEvent&) override { Note("Enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("Exit"); }
    void OnPointerDown(const PointerEvent&) override { Note("Down"); }
    void OnPointerUp(const PointerEvent&) override { Note("Up"); }
    void OnPointerClick(const PointerEvent&) override { Note("Click"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& step) { Journal().push_back(label + "." + step); }

    std::string label = "?";
    bool recordFrames = true;
};

// Builds a screen from JSON text and installs it on the driver's engine.
inline Screen& Install(HeadlessDriver& driver, std::string_view json,
                       std::string_view name = "test") {
    driver.GetEngine().SetScreen(ScreenLoader::LoadText(name, json, std::string(name) + ".json"));
    return *driver.GetEngine().CurrentScreen();
}

}  // namespace vp::test
