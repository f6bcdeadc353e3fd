/*
 * Checks which keys are bound to which screen elements and what happens when a bound key is
 * pressed. The binding cases read the shipped file and a faulty text, and compare the reported
 * problems. The pressing cases load a small table screen into a headless engine, where a counting
 * component on the controls records what reaches them. A press returns an empty string when it
 * goes through and a reason when it is refused.
 */
#include "backends/sdl/Keyboard.h"

#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Component.h"
#include "engine/Screen.h"

namespace vp::sdl {

namespace {

// Counts presses of its button and touches landing on its element.
class KeyTarget : public Component {
  public:
    void Awake() override {
        // The screen text below refers to this handler as KeyTarget.Pressed, so the two names must
        // stay in step.
        RegisterHandler("Pressed", [this] { ++presses; });
    }
    void OnPointerEnter(const PointerEvent&) override { ++enters; }
    int presses = 0;
    int enters = 0;
};

}  // namespace

// The screen text creates the component by its type name, which needs this registration.
VP_REGISTER_COMPONENT(KeyTarget);

namespace {

// Popup is listed after Card2, has the same centre and is larger, so it covers the card fully. It
// spans x from -200 to -60 and overlaps the edge of Card1, which reaches -195, but leaves that
// card's centre at -260 free to be touched.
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
    // Neither lookup is checked, so the name must be an element of the table that carries a
    // KeyTarget.
    KeyTarget& Target(const char* name) { return *driver.Find(name)->GetComponent<KeyTarget>(); }
    // The same key serves for every element, so a different result comes from the element and not
    // from the key.
    std::string Press(const char* element) {
        return PressForKey(driver.GetEngine(), KeyBinding{SDLK_SPACE, {element}});
    }
    HeadlessDriver driver;
};

// Returns the last element of a binding, which for the deal keys is DealButton, behind the
// warning's button. The fallback text is static because the result is a reference; otherwise the
// reference is valid only as long as the bindings are.
const std::string& Element(const KeyBindings& keys, SDL_Keycode key) {
    static const std::string none = "(none)";
    const KeyBinding* b = keys.For(key);
    return b != nullptr ? b->elements.back() : none;
}

TEST(KeyBindings, TheShippedFileBindsTheTableKeysToTheirControls) {
    const KeyBindings keys = KeyBindings::Load();
    const std::pair<SDL_Keycode, const char*> expected[] = {
        {SDLK_SPACE, "DealButton"}, {SDLK_RETURN, "DealButton"}, {SDLK_KP_ENTER, "DealButton"},
        {SDLK_b, "Bet1Button"},     {SDLK_m, "Bet5Button"},      {SDLK_1, "Card1"},
        {SDLK_KP_1, "Card1"},       {SDLK_3, "Card3"},           {SDLK_KP_5, "Card5"},
        {SDLK_x, "(none)"},         {SDLK_ESCAPE, "(none)"},     {SDLK_F12, "(none)"}};
    for (const auto& [key, element] : expected)
        EXPECT_EQ(Element(keys, key), element) << SDL_GetKeyName(key);
    // The list above is a sample, so the total catches bindings added to or lost from the shipped
    // file.
    EXPECT_EQ(keys.All().size(), 17u);
    // Before a draw, the warning's yes takes the deal keys while it is up.
    EXPECT_EQ(keys.For(SDLK_SPACE)->elements,
              (std::vector<std::string>{"DrawAnywayButton", "DealButton"}));
}

TEST(KeyBindings, ABrokenBindingIsNamedAndTheSoundOnesKept) {
    std::vector<std::string> problems;
    const KeyBindings keys = KeyBindings::FromText(R"({
      "bindings": [
        {"keys": ["Space", "NoSuchKey"], "element": "DealButton"},
        {"keys": ["Escape", "F12", "Space", "Q"], "element": "Canvas/QuitButton", "action": "tap"},
        {"keys": ["W"], "element": "WinText", "action": "hold"},
        {"keys": ["E"], "element": "", "action": "tap"},
        {"keys": ["R"], "element": "Card1", "colour": "red"},
        "T"
      ],
      "extra": 1
    })",
                                                   "keys.json", problems);
    // An unknown or reserved key is dropped by itself: binding 0 keeps Space and binding 1 keeps
    // Q. Space stays with its first owner although binding 1 asks for it too.
    EXPECT_EQ(Element(keys, SDLK_SPACE), "DealButton");
    EXPECT_EQ(Element(keys, SDLK_q), "Canvas/QuitButton");
    // W, E and R are valid keys, but a bad action, an empty element or an unknown field discards
    // their whole binding.
    for (SDL_Keycode left : {SDLK_ESCAPE, SDLK_F12, SDLK_w, SDLK_e, SDLK_r})
        EXPECT_EQ(Element(keys, left), "(none)") << SDL_GetKeyName(left);
    const char* said[] = {"keys.json: unknown key \"extra\"",
                          "bindings[0]: no key is called \"NoSuchKey\"",
                          "bindings[1]: \"Escape\" is the window's own key",
                          "bindings[1]: \"F12\" is the window's own key",
                          "bindings[1]: \"Space\" is bound twice",
                          "bindings[2]: \"action\" must be \"tap\"",
                          "bindings[3]: \"element\" must name an element, or be a list",
                          "bindings[4]: unknown key \"colour\"",
                          "bindings[5]: a binding must be an object"};
    ASSERT_EQ(problems.size(), std::size(said));
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].find(said[i]), std::string::npos) << problems[i];

    // Cleared so that the count below covers this text alone. Text that is not JSON gives no
    // bindings and a single problem.
    problems.clear();
    EXPECT_TRUE(KeyBindings::FromText("{\"bindings\": [", "keys.json", problems).All().empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("keys.json: not valid JSON"), std::string::npos);
}

TEST_F(KeyboardTest, AKeyTapsItsControlOnlyWhenATapWouldReachIt) {
    EXPECT_EQ(Press("DealButton"), "");
    // Counters are read after a frame has run. After a refused press, the frame also gives a tap
    // that was wrongly sent the chance to arrive and be counted.
    driver.Frames(1);
    EXPECT_EQ(Target("DealButton").presses, 1);

    // Not interactable: refused, nothing happens.
    EXPECT_NE(Press("Bet1Button").find("not interactable"), std::string::npos);
    driver.Frames(1);
    EXPECT_EQ(Target("Bet1Button").presses, 0);

    // A card is touched: it hears the finger land, and again on the next press; a path finds
    // it as well as a name.
    EXPECT_EQ(Press("Card1"), "");
    driver.Frames(1);
    EXPECT_EQ(Press("Canvas/Card1"), "");
    driver.Frames(1);
    // Two presses give two enters, so the first touch must have been let go; a finger still
    // resting on the card would not enter it again.
    EXPECT_EQ(Target("Card1").enters, 2);

    // Covered by a popup: refused.
    EXPECT_NE(Press("Card2").find("covered"), std::string::npos);
    driver.Frames(1);
    EXPECT_EQ(Target("Card2").enters, 0);

    // Of several elements the first one shown is tapped.
    EXPECT_EQ(PressForKey(driver.GetEngine(), KeyBinding{SDLK_SPACE, {"Warning", "DealButton"}}),
              "");
    driver.Frames(1);
    // The table has no element called Warning, so the second name took the tap and the count went
    // from 1 to 2.
    EXPECT_EQ(Target("DealButton").presses, 2);

    // Missing or hidden controls.
    EXPECT_NE(Press("Bet5Button").find("no Bet5Button"), std::string::npos);
    // A hidden element is still found by name, and its refusal reads differently from that of a
    // missing one.
    driver.Find("DealButton")->SetActive(false);
    EXPECT_NE(Press("DealButton").find("hidden"), std::string::npos);
}

}  // namespace
}  // namespace vp::sdl
