/*
 * Checks that a JSON screen file becomes a working screen, and that a faulty one still gives a
 * screen along with readable problems. Each test makes its own HeadlessDriver, gives it screen
 * text through Install or has it load a file by name, then looks elements up by name and compares
 * their state. The binding tests go one step further: presses made through the driver travel by
 * the names in the JSON to a Panel component, which records what reached it. The folder screens
 * are loaded from is shared state outside the drivers, so the test that changes it also puts it
 * back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/EngineTestSupport.h"
#include "support/ServiceHelpers.h"

namespace vp::test {
namespace {

// Matches on a fragment in any of the problems, so a case passes whatever the order of the
// messages and however the rest of them is worded.
bool AnyProblemHas(const Screen& s, const std::string& part) {
    for (const auto& p : s.Problems())
        if (p.find(part) != std::string::npos) return true;
    return false;
}

// Handlers of every shape, bound from screen files.
class Panel : public Component {
  public:
    // The names given here are the ones the JSON uses in "onClick" and "onValueChanged". Each
    // handler except Broken appends a tag to calls, so a test can compare both which handlers ran
    // and in what order.
    void Awake() override {
        RegisterHandler("OkPressed", [this] { calls.push_back("ok"); });
        // The argument arrives as JSON and dump() writes it back as JSON text, so the number 5 is
        // recorded as "bet 5", while a string would keep its quotes.
        RegisterHandlerWithArgument(
            "BetPressed", [this](const nlohmann::json& a) { calls.push_back("bet " + a.dump()); });
        RegisterToggleHandler("TrainerToggled",
                              [this](bool on) { calls.push_back(on ? "on" : "off"); });
        RegisterChoiceHandler("DenominationChosen",
                              [this](int i) { calls.push_back("choice " + std::to_string(i)); });
        RegisterHandler("Broken", [] { throw std::runtime_error("handler failed"); });
    }
    std::vector<std::string> calls;
};
// Screen files create components by type name, so "components": ["Panel"] depends on this
// registration.
VP_REGISTER_COMPONENT(Panel);

TEST(ScreenLoadTest, ElementsKindsLooksAndGeometryComeFromTheFile) {
    HeadlessDriver driver;
    Screen& s = Install(driver, R"({
      "screen": "test",
      "elements": [{"name": "Canvas", "anchor": "stretch", "children": [
        {"name": "Title", "kind": "text", "anchor": "topLeft", "pivot": [0, 1],
         "position": [20, -30], "size": [300, 50], "text": "<color=black>Hi</color>",
         "color": "#ff000080", "fontSize": 40, "align": "left"},
        {"name": "Card", "kind": "picture", "picture": "cards/back", "scale": [2, 2],
         "rotation": 90, "flags": {"isBlinking": true}, "backdrop": true},
        {"name": "Deal", "kind": "button", "interactable": false},
        {"name": "Trainer", "kind": "toggle", "isOn": true},
        {"name": "Coins", "kind": "choice", "value": 2, "options": ["1", "5", "25"]},
        {"name": "Bar", "anchor": "stretchBottom", "size": [-40, 100], "alpha": 0.25,
         "color": "#00ff00"}
      ]}]
    })");
    // The streamed message is evaluated only when the expectation fails, and then the list has an
    // entry, so front() is never called on an empty list here.
    EXPECT_TRUE(s.Problems().empty()) << s.Problems().front();
    const Element& title = *driver.Find("Title");
    EXPECT_EQ(title.Kind(), ElementKind::Text);
    // The y axis points up and the rectangle starts at its lower edge. The pivot [0, 1] hangs the
    // element from its top left corner: the top is at 1280 - 30 = 1250, and 50 of height puts the
    // bottom at 1200.
    EXPECT_EQ(title.WorldRect(), (Rect{20.0f, 1280.0f - 30.0f - 50.0f, 300.0f, 50.0f}));
    // The last two hex digits are the opacity: 80 is 128 of 255.
    EXPECT_EQ(title.GetColor(), (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(title.FontSize(), 40.0f);
    EXPECT_EQ(title.Alignment(), "left");
    EXPECT_EQ(driver.Find("Card")->Picture(), "cards/back");
    EXPECT_TRUE(driver.Find("Card")->IsBackdrop());
    EXPECT_FALSE(title.IsBackdrop());
    EXPECT_TRUE(driver.Find("Card")->GetFlag("isBlinking"));
    EXPECT_FALSE(driver.Find("Card")->GetFlag("isSpinning"));
    // The file gives Card no size, so 200 is an unscaled 100 times the scale of 2. The tolerance
    // allows for rounding in the quarter turn.
    EXPECT_NEAR(driver.Find("Card")->WorldRect().width, 200.0f, 1e-3f);
    EXPECT_FALSE(driver.Interactable("Deal"));
    EXPECT_TRUE(driver.Find("Trainer")->IsOn());
    // "value" counts from zero, so 2 picks the third option.
    EXPECT_EQ(driver.Find("Coins")->SelectedOption(), "25");
    // On a stretched axis the size is added to the parent's width: 720 - 40 = 680, leaving 20 at
    // each side. The height of 100 is centred on the bottom edge, hence y = -50.
    EXPECT_EQ(driver.Find("Bar")->WorldRect(), (Rect{20.0f, -50.0f, 680.0f, 100.0f}));
    // An opacity beside a colour holds whichever comes first in the file.
    EXPECT_EQ(driver.Find("Bar")->GetColor(), (Color{0.0f, 1.0f, 0.0f, 0.25f}));
}

// Every bad file gives a screen (never a throw) and a problem naming the file and the fault.
TEST(ScreenLoadTest, BadFilesGiveClearProblemsAndAFallback) {
    struct Case {
        const char* text;
        const char* problem;
        const char* survivor;  // an element that must still be there, or ""
    };
    // What survives depends on where the fault lies. Text that cannot be parsed leaves nothing to
    // look for, an element with a missing or forbidden name is dropped while its siblings stay,
    // and a bad property costs only that property. 1e999 is well-formed but too large for a
    // double, which is why its message differs from the syntax errors.
    const Case cases[] = {
        {"", "not valid JSON at line 1", ""},
        {"{\"elements\": [\n  {\"name\": \"A\",}\n]}", "not valid JSON at line 2", ""},
        {"[1, 2]", "one JSON object", ""},
        {R"({"elements": [{"name": "A", "size": [1e999, 1]}]})", "not usable JSON", ""},
        {R"({"elements": {}})", "must be a list of elements", ""},
        {R"({"elements": [{"kind": "text"}, {"name": "B"}]})", "needs a \"name\"", "B"},
        {R"({"elements": [{"name": "A/B"}]})", "cannot hold '/'", ""},
        {R"({"elements": [{"name": "A", "kind": "slider"}]})", "\"kind\" must be one of", "A"},
        {R"({"elements": [{"name": "A", "position": [1]}]})", "pair of numbers", "A"},
        {R"({"elements": [{"name": "A", "size": "big"}]})", "pair of numbers", "A"},
        {R"({"elements": [{"name": "A", "color": "mauvish"}]})", "\"color\" must be", "A"},
        {R"({"elements": [{"name": "A", "text": 5}]})", "\"text\" must be a text", "A"},
        {R"({"elements": [{"name": "A", "anchor": "middle"}]})", "not a known preset", "A"},
        {R"({"elements": [{"name": "A", "colour": "red"}]})", "unknown key \"colour\"", "A"},
        {R"({"elements": [{"name": "A", "children": [{"name": "B", "backdrop": 1}]}]})",
         "A/B: \"backdrop\" must be true or false", "B"},
        {R"({"elements": [{"name": "A", "children": [{"name": "B", "Text": "x"}]}]})",
         "A/B: unknown key \"Text\"", "B"},
        {R"({"elements": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})",
         "unknown component type 'NoSuchThing'", "A"},
        {R"({"elements": [{"name": "A", "kind": "text", "onClick": "Panel.OkPressed"}]})",
         "\"onClick\" is for buttons", "A"},
        {R"({"elements": [{"name": "A", "kind": "button", "onClick": 3}]})",
         "must be \"Component.Handler\"", "A"},
        {R"({"elements": [{"name": "C", "kind": "choice", "options": ["a"], "value": 4}]})",
         "index of one of the options", "C"},
        {R"({"elements": [{"name": "A", "use": "Missing"}]})", "names no template", "A"},
        {R"({"screen": "other", "elements": []})", "\"screen\" says \"other\"", ""},
        {R"({"elements": [{"name": "A", "kind": "button", "onClick": "Panel.Nope"}]})",
         "which no component provides", "A"},
    };
    for (const Case& c : cases) {
        HeadlessDriver driver;
        LogCapture log;
        // The name "bad" is what puts "bad.json" in the messages, and it is also what the
        // "screen": "other" case disagrees with.
        Screen& s = Install(driver, c.text, "bad");
        // This has to stop the test rather than just note a failure, because the messages below
        // call front() on the list.
        ASSERT_FALSE(s.Problems().empty()) << c.text;
        EXPECT_TRUE(AnyProblemHas(s, "bad.json")) << s.Problems().front();
        EXPECT_TRUE(AnyProblemHas(s, c.problem)) << c.text << "\n got: " << s.Problems().front();
        EXPECT_GE(log.Lines().size(), 1u);
        if (*c.survivor != '\0') {
            EXPECT_NE(driver.Find(c.survivor), nullptr) << c.text;
        }
        driver.Frames(2);  // and the broken screen still runs
    }
}

TEST(ScreenLoadTest, DeepNestingIsCutOffNotOverflowed) {
    std::string text = R"({"elements": [)";
    // Every turn opens an object and a list, so 200 elements make 400 levels of JSON inside the
    // outer pair. The next loop closes them in the reverse order.
    for (int i = 0; i < 200; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < 200; ++i) text += "]}";
    text += "]}";
    HeadlessDriver driver;
    LogCapture log;
    Screen& s = Install(driver, text);
    EXPECT_TRUE(AnyProblemHas(s, "nested deeper than"));
    // Far deeper than any stack could recurse through.
    const std::string hostile =
        R"({"elements": )" + std::string(300000, '[') + std::string(300000, ']') + "}";
    EXPECT_TRUE(AnyProblemHas(Install(driver, hostile), "nested deeper than 128 levels"));
    // Messages quote bad values briefly, however large they are.
    std::string many;
    // The value grows to over 10,000 characters. The closing "1]" in the next statement ends the
    // list without a trailing comma, so the fault found is the wrong type of "text" and not a
    // syntax error.
    for (int i = 0; i < 5000; ++i) many += "1,";
    Screen& big = Install(driver, R"({"elements": [{"name": "A", "text": [)" + many + "1]}]}");
    ASSERT_FALSE(big.Problems().empty());
    EXPECT_LT(big.Problems().front().size(), 400u);
}

TEST(ScreenLoadTest, ScreensByNameFromTheirFolder) {
    TempDir dir;
    ScreenLoader::SetDirectory(dir.Path());
    WriteFile(dir / "menu.json", R"({"elements": [{"name": "Play", "kind": "button"}]})");
    HeadlessDriver driver;
    LogCapture log;
    driver.LoadScreen("menu");
    EXPECT_EQ(driver.ScreenName(), "menu");
    EXPECT_NE(driver.Find("Play"), nullptr);
    EXPECT_FALSE(driver.GetEngine().CurrentScreen()->LoadFailed());

    // Missing files and names that would leave the folder give the error screen.
    for (const char* name : {"absent", "../menu", "/etc/passwd", ""}) {
        driver.LoadScreen(name);
        // Fetched anew on each turn, since every load, even a failed one, changes the current
        // screen.
        const Screen& s = *driver.GetEngine().CurrentScreen();
        EXPECT_TRUE(s.LoadFailed()) << name;
        ASSERT_NE(driver.Find("ScreenError"), nullptr) << name;
        EXPECT_EQ(driver.Text("ScreenError"), s.Problems().front());
    }
    // The loop ended with the empty name, so this is the message for that one.
    EXPECT_NE(driver.Text("ScreenError").find("not valid"), std::string::npos);
    driver.LoadScreen("absent");
    EXPECT_NE(driver.Text("ScreenError").find((dir / "absent.json").string()), std::string::npos);
    EXPECT_NE(driver.Text("ScreenError").find("does not exist"), std::string::npos);
    // The folder is set on the loader itself and would outlast this test; the demo test below
    // loads by name through the same loader.
    ScreenLoader::SetDirectory({});
}

TEST(ScreenLoadTest, DemoScreenLoadsClean) {
    HeadlessDriver driver;
    driver.LoadScreen("demo");
    const Screen& s = *driver.GetEngine().CurrentScreen();
    EXPECT_FALSE(s.LoadFailed());
    EXPECT_TRUE(s.Problems().empty()) << s.Problems().front();
}

// Covers the ways to write a binding: "Component.Handler", an object with an argument, a bare
// handler name, and a list that calls several in turn. Elsewhere sits outside Popup, so it names
// the element that holds the Panel. The buttons stand 150 apart so that none covers another, which
// would make a press fail.
constexpr const char* kPanelScreen = R"({"elements": [
  {"name": "Popup", "components": ["Panel"], "children": [
    {"name": "Ok", "kind": "button", "position": [-300, 0], "onClick": "Panel.OkPressed"},
    {"name": "Bet", "kind": "button", "position": [-150, 0],
     "onClick": [{"component": "Panel", "handler": "BetPressed", "argument": 5},
                 "OkPressed"]},
    {"name": "Trainer", "kind": "toggle", "position": [0, 0], "onValueChanged": "Panel.TrainerToggled"},
    {"name": "Coins", "kind": "choice", "options": ["1", "5"], "position": [150, 0],
     "onValueChanged": "Panel.DenominationChosen"},
    {"name": "Broken", "kind": "button", "position": [300, 0], "onClick": "Panel.Broken"}
  ]},
  {"name": "Elsewhere", "kind": "button", "position": [0, 300],
   "onClick": {"component": "Panel", "handler": "OkPressed", "element": "Popup"}}
]})";

TEST(HandlerBindingTest, ButtonsTogglesAndChoicesCallTheirHandlersByName) {
    HeadlessDriver driver;
    LogCapture log;
    Install(driver, kPanelScreen);
    driver.Frames(1);
    Panel& panel = *driver.Find("Popup")->GetComponent<Panel>();
    ASSERT_TRUE(driver.Press("Ok"));
    ASSERT_TRUE(driver.Press("Bet"));
    ASSERT_TRUE(driver.Press("Trainer"));
    ASSERT_TRUE(driver.Press("Trainer"));
    driver.Find("Coins")->SetValue(1);
    driver.Find("Coins")->SetValue(1);  // no change, no call
    ASSERT_TRUE(driver.Press("Elsewhere"));
    // Bet adds two entries, "bet 5" then "ok", in the order of its list. Trainer has no "isOn" in
    // the file and starts off, so two presses give "on" then "off".
    EXPECT_EQ(panel.calls,
              (std::vector<std::string>{"ok", "bet 5", "ok", "on", "off", "choice 1", "ok"}));
    // A throwing handler is logged with its component and the screen, and play goes on.
    ASSERT_TRUE(driver.Press("Broken"));
    EXPECT_EQ(log.Count("handler 'Broken' of Panel on screen 'test'"), 1u);
    EXPECT_EQ(log.Count("handler failed"), 1u);
    ASSERT_TRUE(driver.Press("Ok"));
    EXPECT_EQ(panel.calls.back(), "ok");
}

TEST(HandlerBindingTest, PressesAreRefusedWhereAFingerCouldNotPress) {
    HeadlessDriver driver;
    Install(driver, kPanelScreen);
    driver.Frames(1);
    Panel& panel = *driver.Find("Popup")->GetComponent<Panel>();
    driver.Find("Ok")->SetInteractable(false);
    // A DriverResult converts to bool and also carries the reason for a refusal, so the checks
    // below can tell one kind of refusal from another.
    const DriverResult disabled = driver.Press("Ok");
    EXPECT_FALSE(disabled);
    EXPECT_NE(disabled.message.find("not interactable"), std::string::npos);
    // Only the parent is switched off; Bet is refused because it is hidden along with it.
    driver.Find("Popup")->SetActive(false);
    EXPECT_NE(driver.Press("Bet").message.find("hidden"), std::string::npos);
    EXPECT_NE(driver.Press("Nope").message.find("no element 'Nope'"), std::string::npos);
    // Popup must be showing again, or the next press would be refused as hidden before the cover
    // could matter.
    driver.Find("Popup")->SetActive(true);
    // A picture drawn over the button catches the finger.
    Element& cover = driver.Find("Popup")->CreateChild("Cover", ElementKind::Picture);
    // Large enough to reach Bet at x = -150, and created after the buttons, so it is drawn on top
    // of them.
    cover.rect.sizeDelta = {1000.0f, 1000.0f};
    EXPECT_NE(driver.Press("Bet").message.find("covered by"), std::string::npos);
    // None of the refused presses may have reached a handler on the way.
    EXPECT_TRUE(panel.calls.empty());
}

}  // namespace
}  // namespace vp::test
