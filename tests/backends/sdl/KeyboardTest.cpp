#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Keyboard.h"
#include "engine/Component.h"
#include "engine/Screen.h"

namespace vp::sdl {

namespace {

// Counts presses of its button and touches landing on its element.
class KeyTarget : public Component {
  public:
    void Awake() override {
        RegisterHandler("Pressed", [this] { ++presses; });
    }
    void OnPointerEnter(const PointerEvent&) override { ++enters; }
    int presses = 0;
    int enters = 0;
};

}  // namespace

VP_REGISTER_COMPONENT(KeyTarget);

namespace {

constexpr const char* kTable = R"({
  "elements": [
    {"name": "Canvas", "anchor": "stretch", "children": [
      {"name": "DealButton", "kind": "button", "position": [0, -400], "size": [200, 80],
       "onClick": "KeyTarget.Pressed", "components": [{"type": "KeyTarget"}],
       "children": [{"name": "Text", "kind": "text", "anchor": "stretch", "text": "DEAL"}]},
      {"name": "Bet1Button", "kind": "button", "position": [-250, -400], "size": [200, 80],
       "interactable": false, "onClick": "KeyTarget.Pressed",
       "components": [{"type": "KeyTarget"}]},
      {"name": "Card1", "kind": "picture", "picture": "SpadeAce", "position": [-260, 0],
       "size": [130, 180], "components": [{"type": "KeyTarget"}]},
      {"name": "Card2", "kind": "picture", "picture": "HeartAce", "position": [-130, 0],
       "size": [130, 180], "components": [{"type": "KeyTarget"}]},
      {"name": "Popup", "kind": "picture", "color": "#00000080", "position": [-130, 0],
       "size": [140, 200]}
    ]}
  ]
})";

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.GetEngine().SetScreen(ScreenLoader::LoadText("table", kTable, "table.json"));
        driver.Frames(1);
    }
    KeyTarget& Target(const char* name) { return *driver.Find(name)->GetComponent<KeyTarget>(); }
    HeadlessDriver driver;
};

TEST(KeyboardMap, KeysNameTheControlsTheyPress) {
    EXPECT_EQ(TargetOf(ActionForKey(SDLK_SPACE)), "DealButton");
    EXPECT_EQ(TargetOf(ActionForKey(SDLK_RETURN)), "DealButton");
    EXPECT_EQ(TargetOf(ActionForKey(SDLK_b)), "Bet1Button");
    EXPECT_EQ(TargetOf(ActionForKey(SDLK_m)), "Bet5Button");
    EXPECT_EQ(TargetOf(ActionForKey(SDLK_1)), "Card1");
    EXPECT_EQ(TargetOf(ActionForKey(SDLK_KP_5)), "Card5");
    EXPECT_EQ(ActionForKey(SDLK_x), KeyAction::None);
    EXPECT_EQ(ActionForKey(SDLK_ESCAPE), KeyAction::None) << "Escape is the back key";
}

TEST_F(KeyboardTest, AKeyTapsItsControlOnlyWhenATapWouldReachIt) {
    EXPECT_EQ(PressForKey(driver.GetEngine(), KeyAction::DealDraw), "");
    driver.Frames(1);
    EXPECT_EQ(Target("DealButton").presses, 1);

    // Not interactable: refused, nothing happens.
    EXPECT_NE(PressForKey(driver.GetEngine(), KeyAction::BetOne).find("not interactable"),
              std::string::npos);
    driver.Frames(1);
    EXPECT_EQ(Target("Bet1Button").presses, 0);

    // A card is touched: it hears the finger land, and again on the next press.
    EXPECT_EQ(PressForKey(driver.GetEngine(), KeyAction::Hold1), "");
    driver.Frames(1);
    EXPECT_EQ(PressForKey(driver.GetEngine(), KeyAction::Hold1), "");
    driver.Frames(1);
    EXPECT_EQ(Target("Card1").enters, 2);

    // Covered by a popup: refused.
    EXPECT_NE(PressForKey(driver.GetEngine(), KeyAction::Hold2).find("covered"), std::string::npos);
    driver.Frames(1);
    EXPECT_EQ(Target("Card2").enters, 0);

    // Missing or hidden controls.
    EXPECT_NE(PressForKey(driver.GetEngine(), KeyAction::BetMax).find("no Bet5Button"),
              std::string::npos);
    driver.Find("DealButton")->SetActive(false);
    EXPECT_NE(PressForKey(driver.GetEngine(), KeyAction::DealDraw).find("hidden"),
              std::string::npos);
}

}  // namespace
}  // namespace vp::sdl
