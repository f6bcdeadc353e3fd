#include "engine/StoreProblemBanner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

TEST(StoreProblemBanner, ShowsWhyProgressCannotBeSavedOverEveryScreenAndTakesNoTouch) {
    test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    {
        PreferenceStore s;
        s.Open(file);
        s.SetString("coins", "5000");
    }
    HeadlessDriver driver(0.1);
    driver.GetEngine()
        .Surviving()
        .CreateChild(std::string(StoreProblemBanner::OBJECT_NAME))
        .AddComponent<StoreProblemBanner>();
    driver.LoadScreen("startScreen");
    driver.Frames(2);
    EXPECT_EQ(driver.Find("StoreProblemBanner/Strip"), nullptr);  // nothing wrong, nothing shown

    // The store's write-ahead log is not a file: the store cannot be written.
    fs::create_directory(dir / "prefs.sqlite-wal");
    Preferences::Open(file.string());
    driver.Frames(1);
    ASSERT_TRUE(driver.Visible("StoreProblemBanner/Strip/Text"));
    EXPECT_EQ(driver.Text("StoreProblemBanner/Strip/Text"),
              "Progress cannot be saved: prefs.sqlite-wal is not a file.");
    // Along the bottom of the layout, and a touch there goes to the screen below.
    const Rect strip = driver.Find("StoreProblemBanner/Strip")->WorldRect();
    const Rect root = driver.GetEngine().Surviving().WorldRect();
    ASSERT_GT(root.width, 0.0f);
    EXPECT_FLOAT_EQ(strip.x, root.x);
    EXPECT_FLOAT_EQ(strip.width, root.width);
    EXPECT_FLOAT_EQ(strip.y, root.y);
    const Element* hit =
        driver.GetEngine().HitTest({strip.x + strip.width / 2, strip.y + strip.height / 2});
    EXPECT_TRUE(hit == nullptr || !hit->IsChildOf(*driver.Find("StoreProblemBanner")));

    driver.LoadScreen("modeSelection");
    driver.Frames(1);
    EXPECT_TRUE(driver.Visible("StoreProblemBanner/Strip/Text"));

    // Saving again (here: another store): the strip goes.
    fs::remove(dir / "prefs.sqlite-wal");
    Preferences::Open(file.string());
    driver.Frames(1);
    EXPECT_FALSE(driver.Visible("StoreProblemBanner/Strip"));
}

}  // namespace
}  // namespace vp
