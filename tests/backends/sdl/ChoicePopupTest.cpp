/*
 * Opens a popup list over choice elements on a small screen and drives it with pointer presses and
 * releases. The popup works out its rows from the element passed to it, and a choice shows up as
 * that element's new value.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/ChoicePopup.h"
#include "engine/Screen.h"

namespace vp::sdl {
namespace {

// High sits far up and has room for rows beneath it, while Low is near the bottom edge and does
// not. Coordinates grow upwards.
constexpr const char* kLists = R"({
  "elements": [
    {"name": "High", "kind": "choice", "anchor": "bottomLeft", "position": [360, 1000],
     "size": [300, 80], "options": ["slow", "normal", "fast"], "value": 0},
    {"name": "Low", "kind": "choice", "anchor": "bottomLeft", "position": [360, 60],
     "size": [300, 80], "options": ["1", "5", "10", "25"], "value": 1}
  ]
})";

class ChoicePopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.GetEngine().SetScreen(ScreenLoader::LoadText("lists", kLists, "lists.json"));
        driver.Frames(1);
    }
    Element& Get(const char* name) { return *driver.Find(name); }
    // Both halves are needed at one point, since a choice takes a press and a release on the same
    // row.
    void Tap(Vec2 p) {
        popup.PointerDown(driver.GetEngine(), p);
        popup.PointerUp(driver.GetEngine(), p);
    }
    HeadlessDriver driver;
    ChoicePopup popup;
};

TEST_F(ChoicePopupTest, OpensBelowOrAboveTheBoxAndAClickedOptionIsChosen) {
    Element& high = Get("High");
    popup.Open(high);
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_LT(popup.RowRect(high, 0).y, high.WorldRect().y) << "rows below the box";
    Tap(popup.RowRect(high, 2).Center());
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(high.Value(), 2);

    // No room below: the rows go above, still all on the layout.
    Element& low = Get("Low");
    popup.Open(low);
    EXPECT_GT(popup.RowRect(low, 3).y, low.WorldRect().y);
    EXPECT_GE(popup.RowRect(low, 3).y, 0);
    EXPECT_EQ(popup.RowAt(low, popup.RowRect(low, 1).Center()), 1);
}

TEST_F(ChoicePopupTest, AClickBesideTheListClosesItUnchanged) {
    Element& high = Get("High");
    popup.Open(high);
    Tap({30, 30});
    // Closing and leaving the value alone are checked separately, as a list could close and still
    // choose.
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(high.Value(), 0);

    // A press that starts on one row and ends on another chooses nothing.
    popup.Open(high);
    popup.PointerDown(driver.GetEngine(), popup.RowRect(high, 0).Center());
    popup.PointerUp(driver.GetEngine(), popup.RowRect(high, 1).Center());
    EXPECT_EQ(high.Value(), 0);

    // A list whose box went away (hidden, or its screen replaced) closes by itself.
    popup.Open(high);
    high.SetActive(false);
    // The tap lands where row 1 would be, so the unchanged value shows that the closed list did
    // not take it.
    Tap(popup.RowRect(high, 1).Center());
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(high.Value(), 0);
}

}  // namespace
}  // namespace vp::sdl
