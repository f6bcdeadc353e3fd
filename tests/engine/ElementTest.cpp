/*
 * Checks the element tree of a loaded screen: finding elements by name or path, placing and moving
 * them, and copying templates; a last test covers the markup of rich text. The fixture installs
 * one small tree before each of its tests, and the driver it holds owns the engine they look into.
 * A test may install another screen in its place.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestSupport.h"
#include "engine/RichText.h"

namespace vp::test {
namespace {

// Two elements are called "Text", so look-ups must choose between them, and "NotOptimal" is
// inactive, so what lies below it is hidden.
constexpr const char* kTree = R"({"elements": [
  {"name": "Canvas", "anchor": "stretch", "children": [
    {"name": "DealButton", "kind": "button", "anchor": "bottom", "position": [0, 80],
     "size": [200, 80], "children": [{"name": "Text", "kind": "text", "text": "DEAL"}]},
    {"name": "NotOptimal", "active": false, "children": [
      {"name": "Cards", "children": [{"name": "TrainerCard1", "kind": "picture"}]}
    ]},
    {"name": "Text", "kind": "text", "text": "second Text"}
  ]}
]})";

class ElementTest : public ::testing::Test {
  protected:
    void SetUp() override { Install(driver, kTree, "game"); }
    HeadlessDriver driver;
};

TEST_F(ElementTest, LookUpByNameAndPath) {
    Engine& engine = driver.GetEngine();
    ASSERT_NE(engine.Find("DealButton/Text"), nullptr);
    EXPECT_EQ(engine.Find("DealButton/Text")->Text(), "DEAL");
    // A bare name is the first of that name, depth first; hidden elements are found too.
    EXPECT_EQ(engine.Find("Text")->Text(), "DEAL");
    ASSERT_NE(engine.Find("NotOptimal/Cards/TrainerCard1"), nullptr);
    EXPECT_EQ(engine.Find("TrainerCard1")->Path(), "Canvas/NotOptimal/Cards/TrainerCard1");
    // A leading '/' anchors at the root; relative Find starts below an element.
    EXPECT_EQ(engine.Find("/Canvas/Text")->Text(), "second Text");
    // The button lies under "Canvas" and not directly under the root, so the anchored path finds
    // nothing, although the bare name would.
    EXPECT_EQ(engine.Find("/DealButton"), nullptr);
    EXPECT_EQ(engine.Find("Canvas")->Find("NotOptimal/Cards")->Name(), "Cards");
    EXPECT_EQ(engine.Find("DealButton/Missing"), nullptr);
    EXPECT_EQ(engine.Find(""), nullptr);
    try {
        (void)engine.Find("Canvas")->GetInScreen("NotOptimal/Nope");
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'NotOptimal/Nope'"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("screen 'game'"), std::string::npos);
    }
    // The card's own flag is still on; it is hidden only because "NotOptimal" above it is
    // inactive.
    EXPECT_FALSE(driver.Visible("TrainerCard1"));
    EXPECT_TRUE(driver.Find("TrainerCard1")->ActiveSelf());
}

TEST_F(ElementTest, AnchoredGeometryAndMovingKeepsTheOnScreenPosition) {
    Element& button = *driver.Find("DealButton");
    // The position places the button's centre: 80 less half the height of 80 gives y 40, and x 260
    // plus half the width of 200 puts the centre at 360.
    EXPECT_EQ(button.WorldRect(), (Rect{260.0f, 40.0f, 200.0f, 80.0f}));
    Element& cards = *driver.Find("Cards");
    cards.rect.anchoredPosition = {100.0f, 300.0f};
    // At half scale, a button that merely kept its local values would shrink to 100 by 40 on
    // screen, so the move has to make up for scale as well as position.
    cards.rect.scale = {0.5f, 0.5f};
    const Rect before = button.WorldRect();
    button.SetParent(cards, true);
    EXPECT_EQ(button.Parent(), &cards);
    const Rect after = button.WorldRect();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.width, before.width, 1e-3f);
    EXPECT_NEAR(after.height, before.height, 1e-3f);
    // Moving under a descendant is refused.
    driver.Find("Canvas")->SetParent(cards, true);
    // "Cards" lies inside "Canvas", so the move would have closed the tree into a loop; the canvas
    // stays under the root.
    EXPECT_EQ(driver.Find("Canvas")->Parent(), &driver.GetEngine().CurrentScreen()->Root());
}

TEST_F(ElementTest, TemplatesCopyUnderAParentWithTheirComponents) {
    Screen& screen = Install(driver, R"({
      "templates": [{"name": "Row", "kind": "text", "text": "row", "size": [600, 40],
                     "components": [{"type": "Recorder", "fields": {"label": "row"}}]}],
      "elements": [{"name": "Table"},
                   {"name": "Fixed", "use": "Row", "text": "from the template"}]
    })");
    EXPECT_TRUE(screen.Problems().empty());
    EXPECT_EQ(driver.Text("Fixed"), "from the template");
    // "Fixed" comes from the same template and has a Recorder of its own, so the shared journal is
    // emptied to leave only what the copy writes.
    Journal().clear();
    Element& table = *driver.Find("Table");
    Element& copy = Element::Instantiate(screen.GetTemplate("Row"), table);
    EXPECT_EQ(copy.Parent(), &table);
    EXPECT_EQ(copy.Text(), "row");
    ASSERT_NE(copy.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Recorder>()->label, "row");
    // Awake runs within Instantiate itself; no frame has run since, so nothing else is noted.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"row.Awake"}));
    EXPECT_THROW((void)screen.GetTemplate("Nope"), std::runtime_error);
}

TEST(RichTextTest, ColourMarkupAndMalformedTags) {
    const auto runs = RichText::Parse("<color=black>3 x</color> FLUSH <b>now</b>");
    // Spaces beside a tag belong to the text, so the middle run is " FLUSH " with both of its
    // spaces; it has no colour because the tag before it was closed.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "3 x");
    EXPECT_EQ(runs[0].color, Color::Parse("black"));
    EXPECT_EQ(runs[1].text, " FLUSH ");
    EXPECT_FALSE(runs[1].color.has_value());
    EXPECT_TRUE(runs[2].bold);
    // Unknown tags and stray closers stay as written; open tags run to the end.
    EXPECT_EQ(RichText::Strip("a<u>b</u></color><color=#ff000080>c"), "a<u>b</u></color>c");
    // A colour that cannot be read leaves its tag as text, and its closer then has nothing to
    // close and stays too.
    EXPECT_EQ(RichText::Strip("<color=nocolour>x</color>"), "<color=nocolour>x</color>");
    EXPECT_EQ(RichText::Strip("5 < 6 and <"), "5 < 6 and <");
}

}  // namespace
}  // namespace vp::test
