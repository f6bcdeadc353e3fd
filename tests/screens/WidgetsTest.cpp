// The layout corrections and the small widgets that screen files carry.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Display.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineTestSupport.h"
#include "screens/ButtonTextFader.h"
#include "screens/IPhoneX.h"
#include "screens/PageScrollView.h"
#include "screens/SimpleToggle.h"

namespace vp {
namespace {

// Puts small inline JSON layouts into a headless driver and checks what the widgets do to the
// geometry, visibility and colour of elements. A fixture test sets the display size where it
// matters, installs a layout, steps frames if the widget works over time, and then reads elements
// by name. The display size and the simulation switch are static state, so the fixture puts both
// back after each test. The tall-screen rule is checked at its edge: 1080x2159 is not tall,
// 1080x2160 is, a screen on its side counts the same, and a width of zero is not tall.
TEST(IPhoneXTest, TallScreensAreTwoToOneAndLonger) {
    struct Case {
        int w, h;
        bool large;
    };
    for (const Case& c : {Case{1080, 1920, false}, Case{1125, 2436, true}, Case{2436, 1125, true},
                          Case{1080, 2159, false}, Case{1080, 2160, true}, Case{0, 2000, false},
                          Case{720, 1280, false}})
        EXPECT_EQ(IPhoneXResize::IsLargeScreen(c.w, c.h), c.large) << c.w << "x" << c.h;
}

// Each element carries one correction, so a wrong result points to one widget. Moved and Shifted
// differ only in translate, which turns a replaced position into an added one.
constexpr const char* kCorrections = R"({"screen": "widgets", "elements": [
  {"name": "Moved", "anchor": "bottomLeft", "position": [10, 20], "size": [100, 50],
   "components": [{"type": "IPhoneXPosition", "fields": {"posX": 5, "posY": 7}}]},
  {"name": "Shifted", "anchor": "bottomLeft", "position": [10, 20], "size": [100, 50],
   "components": [{"type": "IPhoneXPosition", "fields": {"posX": 5, "posY": 7, "translate": true}}]},
  {"name": "Sized", "anchor": "bottomLeft", "size": [100, 50],
   "components": [{"type": "IPhoneXRectSize", "fields": {"sizeX": 30, "sizeY": 40, "translate": true}}]},
  {"name": "Stretched", "anchor": "bottomLeft", "size": [100, 50],
   "components": [{"type": "IPhoneXRectSize", "fields": {"sizeX": 30, "sizeY": 40, "stretched": true}}]},
  {"name": "Scaled", "anchor": "bottomLeft", "size": [100, 50],
   "components": [{"type": "IPhoneXResize", "fields": {"scaleX": 0.8, "scaleY": 0.9}}]}
]})";

class WidgetsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Both settings are static and outlive the driver. Without the reset, a tall display or
        // the switch would leak into whichever test runs next; 720x1280 is the layout's own size
        // and not a tall one.
        Display::SetPixelSize(720, 1280);
        IPhoneXResize::simulateIPhoneX = false;
    }
    // The name has to be in the layout installed last, because the result of Find is dereferenced
    // unchecked. Look an element up again after each Install rather than keeping the reference.
    Element& E(const char* name) { return *driver.Find(name); }
    // One frame is 0.01 seconds, which is what turns the frame counts below into durations.
    HeadlessDriver driver{0.01};
};

TEST_F(WidgetsTest, CorrectionsApplyOnlyOnTallScreens) {
    // The size is set before Install, and no frame is stepped before the expectations, so the
    // corrections must already be in place when Install returns.
    Display::SetPixelSize(1080, 1920);
    test::Install(driver, kCorrections, "widgets");
    EXPECT_EQ(E("Moved").rect.anchoredPosition, (Vec2{10, 20}));
    EXPECT_EQ(E("Sized").rect.sizeDelta, (Vec2{100, 50}));
    EXPECT_EQ(E("Scaled").rect.scale, (Vec2{1, 1}));

    Display::SetPixelSize(1125, 2436);
    // The layout is installed afresh so that the corrections start from the layout's values under
    // the new display size, not from what the first half of the test left.
    test::Install(driver, kCorrections, "widgets");
    EXPECT_EQ(E("Moved").rect.anchoredPosition, (Vec2{5, 7}));
    // With translate the fields are added to the layout's position: 10 + 5 and 20 + 7. Moved
    // above, without it, takes 5 and 7 as they are.
    EXPECT_EQ(E("Shifted").rect.anchoredPosition, (Vec2{15, 27}));
    // The size grows by the fields: 100 + 30 and 50 + 40.
    EXPECT_EQ(E("Sized").rect.sizeDelta, (Vec2{130, 90}));
    // This element sets stretched and not translate, and keeps its layout size even on a tall
    // screen.
    EXPECT_EQ(E("Stretched").rect.sizeDelta, (Vec2{100, 50}));
    EXPECT_FLOAT_EQ(E("Scaled").rect.scale.x, 0.8f);
    EXPECT_FLOAT_EQ(E("Scaled").rect.scale.y, 0.9f);
}

TEST_F(WidgetsTest, DeveloperSwitchTreatsEveryScreenAsTall) {
    // The display size is left alone here, so the correction has to come from the switch and not
    // from the shape of the screen.
    IPhoneXResize::simulateIPhoneX = true;
    test::Install(driver, kCorrections, "widgets");
    EXPECT_EQ(E("Moved").rect.anchoredPosition, (Vec2{5, 7}));
}

// The canvas of a tall screen spans it in units of the matched factor: matching the height
// keeps 1280 units up the screen and fewer than 720 across; matching the width the reverse.
TEST(IPhoneXTest, CanvasSizeMatchesWidthOrHeight) {
    struct Case {
        int w, h;
        float match;
        Vec2 size;
    };
    // At 1125x2436 the width factor is 1125 / 720 = 1.5625 and the height factor 2436 / 1280 =
    // 1.9031. A match of 1 gives 1125 / 1.9031 = 591.13 across. A match of 0.5 takes the geometric
    // mean, 1.7244, which gives 652.39 by 1412.65; an arithmetic mean would miss the tolerance. A
    // match of 7 gives the same as 1, so the value is clamped.
    for (const Case& c :
         {Case{1125, 2436, 1.0f, {591.13f, 1280.0f}}, Case{1125, 2436, 0.0f, {720.0f, 1559.04f}},
          Case{1125, 2436, 0.5f, {652.39f, 1412.65f}},
          Case{1080, 1920, 1.0f, {720.0f, 1280.0f}},  // the layout's own shape
          Case{1125, 2436, 7.0f, {591.13f, 1280.0f}}}) {
        const Vec2 size = IPhoneXCanvas::CanvasSize(c.w, c.h, c.match);
        EXPECT_NEAR(size.x, c.size.x, 0.01f) << c.w << "x" << c.h << " by " << c.match;
        EXPECT_NEAR(size.y, c.size.y, 0.01f) << c.w << "x" << c.h << " by " << c.match;
    }
}

// Corner has its pivot in its own top right corner, so its outer edges show exactly where the
// canvas corner lands. Middle names no anchor and is expected at the centre.
constexpr const char* kCanvas = R"({"screen": "canvas", "elements": [
  {"name": "Canvas", "anchor": "stretch",
   "components": [{"type": "IPhoneXCanvas", "fields": {"matchWidthOrHeight": 1}}],
   "children": [
     {"name": "Corner", "anchor": "topRight", "pivot": [1, 1], "size": [100, 100]},
     {"name": "Middle", "size": [100, 100]}]}
]})";

TEST_F(WidgetsTest, TheCanvasOfATallScreenMatchesItsHeight) {
    Display::SetPixelSize(1080, 1920);  // not tall: the canvas is the layout's
    test::Install(driver, kCanvas, "canvas");
    EXPECT_EQ(E("Canvas").Size(), (Vec2{720, 1280}));
    // The layout asks for a match of 1, but on a screen that is not tall it is not applied.
    EXPECT_EQ(E("Canvas").GetComponent<IPhoneXCanvas>()->AppliedMatch(), 0.0f);

    Display::SetPixelSize(1125, 2436);
    test::Install(driver, kCanvas, "canvas");
    // Size is in the canvas's own units, while WorldRect below is in the 720x1280 units of the
    // layout. The same canvas is therefore 591.13 wide by one measure and 720 by the other.
    EXPECT_NEAR(E("Canvas").Size().x, 591.13f, 0.01f);
    EXPECT_FLOAT_EQ(E("Canvas").Size().y, 1280.0f);
    // The canvas still covers the screen; what sits in its corner sits in the screen's.
    const Rect canvas = E("Canvas").WorldRect();
    EXPECT_NEAR(canvas.width, 720.0f, 0.01f);
    EXPECT_NEAR(canvas.height, 1280.0f, 0.01f);
    const Rect corner = E("Corner").WorldRect();
    EXPECT_NEAR(corner.x + corner.width, 720.0f, 0.01f);
    EXPECT_NEAR(corner.y + corner.height, 1280.0f, 0.01f);
    // Matched by height, a square stays square on the screen and takes more of its width.
    const Rect middle = E("Middle").WorldRect();
    // The canvas is widened by 720 / 591.13 = 1.218, so the square is 121.8 by 100 in layout
    // units. On the screen that is 121.8 x 1.5625 across and 100 x 1.9031 up, about 190 pixels
    // both ways.
    EXPECT_NEAR(middle.width, 100.0f * 720.0f / 591.13f, 0.01f);
    EXPECT_NEAR(middle.height, 100.0f, 0.01f);
    EXPECT_NEAR(middle.Center().x, 360.0f, 0.01f);
}

// Both dots have children called On and Off, so tests must address them by path, as in Dot0/On.
// Dot0 leaves isOn out and is expected to start on. ShrunkAsLaidOut repeats Shrunk without the
// component, as a reference for its drawn size.
constexpr const char* kWidgets = R"({"screen": "widgets", "elements": [
  {"name": "Pages", "components": [{"type": "PageScrollView", "fields": {"content": "Content", "pageWidth": 720}}],
   "children": [{"name": "Content"}]},
  {"name": "Dot0", "kind": "button", "anchor": "bottomLeft", "position": [100, 100], "size": [40, 40], "onClick": "SimpleToggle.TogglePressed",
   "components": [{"type": "SimpleToggle", "fields": {"pageID": 0, "pageScrollView": "Pages", "onObject": "On", "offObject": "Off"}}],
   "children": [{"name": "On"}, {"name": "Off"}]},
  {"name": "Dot2", "kind": "button", "anchor": "bottomLeft", "position": [200, 100], "size": [40, 40], "onClick": "SimpleToggle.TogglePressed",
   "components": [{"type": "SimpleToggle", "fields": {"pageID": 2, "pageScrollView": "Pages", "onObject": "On", "offObject": "Off", "isOn": false}}],
   "children": [{"name": "On"}, {"name": "Off"}]},
  {"name": "Busy", "components": [{"type": "Spinner"}]},
  {"name": "Deal", "kind": "button", "anchor": "bottomLeft", "position": [400, 100], "components": [{"type": "ButtonTextFader", "fields": {
     "buttonText": "Text", "activeColor": "#ffffffff", "inactiveColor": "#ffffff00", "fadeDuration": 0.1}}],
   "children": [{"name": "Text", "kind": "text", "text": "DEAL", "color": "#ffffffff"}]},
  {"name": "Fitted", "kind": "text", "anchor": "bottomLeft", "size": [300, 100], "fontSize": 28,
   "components": [{"type": "UITextBestFitWithoutCutting"}]},
  {"name": "Short", "kind": "text", "anchor": "bottomLeft", "size": [300, 40], "fontSize": 28,
   "components": [{"type": "UITextBestFitWithoutCutting"}]},
  {"name": "Shrunk", "kind": "text", "anchor": "bottomLeft", "size": [300, 48], "fontSize": 28,
   "text": "WATCH A VIDEO FOR 50 COINS", "components": [{"type": "UITextBestFitWithoutCutting"}]},
  {"name": "ShrunkAsLaidOut", "kind": "text", "anchor": "bottomLeft", "size": [300, 48],
   "fontSize": 28, "text": "WATCH A VIDEO FOR 50 COINS"}
]})";

TEST_F(WidgetsTest, PageTogglesShowTheirStateAndMoveOnlyWhenOff) {
    test::Install(driver, kWidgets, "widgets");
    driver.Frames(1);
    EXPECT_TRUE(driver.Visible("Dot0/On"));
    EXPECT_FALSE(driver.Visible("Dot0/Off"));
    EXPECT_FALSE(driver.Visible("Dot2/On"));
    EXPECT_TRUE(driver.Visible("Dot2/Off"));
    auto& pages = *E("Pages").GetComponent<PageScrollView>();
    // Press reports that the button took the press, not that the page moved; only the page number
    // shows that the toggle ignored it.
    ASSERT_TRUE(driver.Press("Dot0"));  // on: ignored
    EXPECT_EQ(pages.CurrentPage(), 0);
    ASSERT_TRUE(driver.Press("Dot2"));
    EXPECT_EQ(pages.CurrentPage(), 2);
    // Page 2 lies two page widths to the right, so the content moves left by 2 x 720.
    EXPECT_FLOAT_EQ(E("Content").rect.anchoredPosition.x, -1440.0f);
    // The state is set directly here, which checks the swap of On and Off apart from the page
    // movement.
    E("Dot2").GetComponent<SimpleToggle>()->toggle(true);
    EXPECT_TRUE(driver.Visible("Dot2/On"));
    EXPECT_FALSE(driver.Visible("Dot2/Off"));
}

TEST_F(WidgetsTest, SpinnerTurnsFiveDegreesClockwiseEachFrame) {
    test::Install(driver, kWidgets, "widgets");
    driver.Frames(1);
    const float before = E("Busy").rect.rotation;
    driver.Frames(3);
    // Three frames at five degrees make 15, and clockwise is negative. Comparing with the angle
    // read before keeps the first frame out of the sum.
    EXPECT_FLOAT_EQ(E("Busy").rect.rotation, before - 15.0f);
}

TEST_F(WidgetsTest, ButtonLabelFadesWithItsState) {
    test::Install(driver, kWidgets, "widgets");
    driver.Frames(1);
    auto& fader = *E("Deal").GetComponent<ButtonTextFader>();
    fader.SetInteractible(false);
    // The button stops taking presses at once; only the colour of its label takes time.
    EXPECT_FALSE(E("Deal").Interactable());
    // The fade lasts 0.1 seconds, or ten frames, so five are about half. The wide band below
    // leaves room for a frame more or less.
    driver.Frames(5);  // half way
    const float half = E("Deal/Text").GetColor().a;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    // Fifteen frames in all run past the end of the fade, so this also checks that the alpha stops
    // at exactly 0.
    driver.Frames(10);
    EXPECT_FLOAT_EQ(E("Deal/Text").GetColor().a, 0.0f);
    fader.SetInteractible(true);
    EXPECT_TRUE(E("Deal").Interactable());
    driver.Frames(12);
    EXPECT_FLOAT_EQ(E("Deal/Text").GetColor().a, 1.0f);
}

// The box is compared with the size the text is drawn at: a text set smaller than its font
// size to fit gets a box of one line of that size, though the box is less than twice its font
// size.
TEST_F(WidgetsTest, BestFitTextIsKeptToOneLineOfTheSizeDrawn) {
    test::Install(driver, kWidgets, "widgets");
    // Measured on the element without the component, so the value does not depend on the box that
    // the component changes.
    const float drawn = driver.GetEngine().Text().DrawnFontSize(E("ShrunkAsLaidOut"));
    // The box is 48 high, so it holds two lines only if the drawn size is below 24. Otherwise the
    // last expectation would test nothing about the drawn size.
    ASSERT_LT(drawn, 24.0f);
    driver.Frames(4);
    // A box 100 high has room for two lines of 28 and is cut to one. Short, at 40, is below 56 and
    // keeps its height.
    EXPECT_FLOAT_EQ(E("Fitted").Size().y, 28.0f);
    EXPECT_FLOAT_EQ(E("Short").Size().y, 40.0f);
    EXPECT_FLOAT_EQ(E("Shrunk").Size().y, drawn);
}

// The fixed measure of headless runs: a text that fits is drawn at its font size, one that
// does not is set smaller, in tenths, down to half of it.
TEST(TextMeasureTest, TextsThatDoNotFitAreDrawnSmallerDownToHalf) {
    HeadlessDriver driver;
    Element& root = driver.GetEngine().Surviving();
    // Each call makes a new element, so no size carries over from one case to the next.
    const auto drawn = [&](const char* text, Vec2 box) {
        Element& e = root.CreateChild("T", ElementKind::Text);
        e.rect.sizeDelta = box;
        e.SetFontSize(20);
        e.SetText(text);
        return driver.GetEngine().Text().DrawnFontSize(e);
    };
    // An empty text keeps its font size even in a box lower than one line.
    EXPECT_FLOAT_EQ(drawn("", {10, 10}), 20.0f);
    EXPECT_FLOAT_EQ(drawn("WIN", {300, 40}), 20.0f);
    // The tags take no width: three letters of 12 units fill the 36 exactly, and an exact fit
    // counts as fitting.
    EXPECT_FLOAT_EQ(drawn("<color=#ff0000>WIN</color>", {36, 40}), 20.0f);  // 3 x 12 units
    // Four letters need 2.4 times the font size, so it must be 15 or less: 20, 18 and 16.2 fail
    // and 14.58 fits.
    EXPECT_FLOAT_EQ(drawn("WINS", {36, 40}), 20.0f * 0.9f * 0.9f * 0.9f);   // words never break
    // Two lines need 2 x 1.17 times the size: 42.1 at 18 is too high for 40, 37.9 at 16.2 fits.
    EXPECT_FLOAT_EQ(drawn("A\nB", {300, 40}), 20.0f * 0.9f * 0.9f);  // lines 1.17 sizes apart
    // CANNOT alone is 36 wide at size 10, so the text still does not fit; the size stops at half
    // all the same.
    EXPECT_FLOAT_EQ(drawn("A VERY LONG LINE THAT CANNOT FIT", {30, 10}), 10.0f);
}

}  // namespace
}  // namespace vp
