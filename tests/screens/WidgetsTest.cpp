// The layout corrections and the small widgets that screen files carry.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Display.h"
#include "engine/Element.h"
#include "engine/EngineTestSupport.h"
#include "screens/ButtonTextFader.h"
#include "screens/IPhoneX.h"
#include "screens/PageScrollView.h"
#include "screens/SimpleToggle.h"

namespace vp {
namespace {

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
        Display::SetPixelSize(720, 1280);
        IPhoneXResize::simulateIPhoneX = false;
    }
    Element& E(const char* name) { return *driver.Find(name); }
    HeadlessDriver driver{0.01};
};

TEST_F(WidgetsTest, CorrectionsApplyOnlyOnTallScreens) {
    Display::SetPixelSize(1080, 1920);
    test::Install(driver, kCorrections, "widgets");
    EXPECT_EQ(E("Moved").rect.anchoredPosition, (Vec2{10, 20}));
    EXPECT_EQ(E("Sized").rect.sizeDelta, (Vec2{100, 50}));
    EXPECT_EQ(E("Scaled").rect.scale, (Vec2{1, 1}));

    Display::SetPixelSize(1125, 2436);
    test::Install(driver, kCorrections, "widgets");
    EXPECT_EQ(E("Moved").rect.anchoredPosition, (Vec2{5, 7}));
    EXPECT_EQ(E("Shifted").rect.anchoredPosition, (Vec2{15, 27}));
    EXPECT_EQ(E("Sized").rect.sizeDelta, (Vec2{130, 90}));
    EXPECT_EQ(E("Stretched").rect.sizeDelta, (Vec2{100, 50}));
    EXPECT_FLOAT_EQ(E("Scaled").rect.scale.x, 0.8f);
    EXPECT_FLOAT_EQ(E("Scaled").rect.scale.y, 0.9f);
}

TEST_F(WidgetsTest, DeveloperSwitchTreatsEveryScreenAsTall) {
    IPhoneXResize::simulateIPhoneX = true;
    test::Install(driver, kCorrections, "widgets");
    EXPECT_EQ(E("Moved").rect.anchoredPosition, (Vec2{5, 7}));
}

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
   "components": [{"type": "UITextBestFitWithoutCutting"}]}
]})";

TEST_F(WidgetsTest, PageTogglesShowTheirStateAndMoveOnlyWhenOff) {
    test::Install(driver, kWidgets, "widgets");
    driver.Frames(1);
    EXPECT_TRUE(driver.Visible("Dot0/On"));
    EXPECT_FALSE(driver.Visible("Dot0/Off"));
    EXPECT_FALSE(driver.Visible("Dot2/On"));
    EXPECT_TRUE(driver.Visible("Dot2/Off"));
    auto& pages = *E("Pages").GetComponent<PageScrollView>();
    ASSERT_TRUE(driver.Press("Dot0"));  // on: ignored
    EXPECT_EQ(pages.CurrentPage(), 0);
    ASSERT_TRUE(driver.Press("Dot2"));
    EXPECT_EQ(pages.CurrentPage(), 2);
    EXPECT_FLOAT_EQ(E("Content").rect.anchoredPosition.x, -1440.0f);
    E("Dot2").GetComponent<SimpleToggle>()->toggle(true);
    EXPECT_TRUE(driver.Visible("Dot2/On"));
    EXPECT_FALSE(driver.Visible("Dot2/Off"));
}

TEST_F(WidgetsTest, SpinnerTurnsFiveDegreesClockwiseEachFrame) {
    test::Install(driver, kWidgets, "widgets");
    driver.Frames(1);
    const float before = E("Busy").rect.rotation;
    driver.Frames(3);
    EXPECT_FLOAT_EQ(E("Busy").rect.rotation, before - 15.0f);
}

TEST_F(WidgetsTest, ButtonLabelFadesWithItsState) {
    test::Install(driver, kWidgets, "widgets");
    driver.Frames(1);
    auto& fader = *E("Deal").GetComponent<ButtonTextFader>();
    fader.SetInteractible(false);
    EXPECT_FALSE(E("Deal").Interactable());
    driver.Frames(5);  // half way
    const float half = E("Deal/Text").GetColor().a;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    driver.Frames(10);
    EXPECT_FLOAT_EQ(E("Deal/Text").GetColor().a, 0.0f);
    fader.SetInteractible(true);
    EXPECT_TRUE(E("Deal").Interactable());
    driver.Frames(12);
    EXPECT_FLOAT_EQ(E("Deal/Text").GetColor().a, 1.0f);
}

TEST_F(WidgetsTest, BestFitTextIsKeptToOneLine) {
    test::Install(driver, kWidgets, "widgets");
    driver.Frames(4);
    EXPECT_FLOAT_EQ(E("Fitted").Size().y, 28.0f);
    EXPECT_FLOAT_EQ(E("Short").Size().y, 40.0f);
}

}  // namespace
}  // namespace vp
