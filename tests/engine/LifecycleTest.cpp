#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/EngineTestSupport.h"
#include "engine/Input.h"
#include "engine/Time.h"

namespace vp::test {

VP_REGISTER_COMPONENT(Recorder);

namespace {

// A component whose Update throws every frame, to show the frame goes on.
class Faulty : public Component {
  public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Counts frames and spawns a Recorder child on its first Update.
class Spawner : public Component {
  public:
    void Update() override {
        ++updates;
        if (updates == 1) {
            Element& child = element().CreateChild("Spawned");
            child.AddComponent<Recorder>("spawned");
        }
    }
    int updates = 0;
};

constexpr const char* kTwoRecorders = R"({
  "elements": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}],
     "children": [
       {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}
     ]}
  ]
})";

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { Journal().clear(); }
    HeadlessDriver driver;
};

TEST_F(LifecycleTest, StepsRunInOrderAcrossFramesAndScreenLoads) {
    Install(driver, kTwoRecorders);
    // Awake for the whole screen once it is built, before anything else.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "b.Awake"}));
    Journal().clear();
    driver.Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                                   "a.LateUpdate", "b.LateUpdate", "a.Update",
                                                   "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    Journal().clear();
    // A requested load waits for the end of the frame; the old screen hears OnDestroy.
    driver.GetEngine().LoadScreen("no_such_screen_for_tests");
    EXPECT_EQ(driver.ScreenName(), "test");
    driver.Frames(1);
    EXPECT_EQ(driver.ScreenName(), "no_such_screen_for_tests");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate",
                                                   "b.LateUpdate", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, HiddenElementsStartWhenFirstShownAndDestroyWaitsForTheFrameEnd) {
    Install(driver, kTwoRecorders);
    Element& b = *driver.Find("A/B");
    b.SetActive(false);
    driver.Frames(1);
    Journal().clear();
    b.SetActive(true);
    driver.Frames(1);
    // Every Start of the frame runs before its first Update.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Start", "a.Update", "b.Update",
                                                   "a.LateUpdate", "b.LateUpdate"}));
    Journal().clear();
    // Destroyed elements stop being stepped at once but go only at the end of the frame.
    Element::Destroy(*driver.Find("A"));
    EXPECT_NE(driver.Find("A"), nullptr);
    driver.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDestroy", "b.OnDestroy"}));
    EXPECT_EQ(driver.Find("A"), nullptr);
}

TEST_F(LifecycleTest, ComponentsMadeDuringAFrameStartInTheNextOne) {
    Install(driver, R"({"elements": [{"name": "Root"}]})");
    auto& spawner = driver.Find("Root")->AddComponent<Spawner>();
    driver.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"spawned.Awake"}));
    driver.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"spawned.Awake", "spawned.Start",
                                                   "spawned.Update", "spawned.LateUpdate"}));
    EXPECT_EQ(spawner.updates, 2);
}

TEST_F(LifecycleTest, AThrowingStepIsContainedAndTheFrameGoesOn) {
    Install(driver, kTwoRecorders);
    driver.Find("A")->AddComponent<Faulty>();
    driver.Frames(3);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "b.Update"), 3);
    EXPECT_EQ(Time::FrameCount(), 3u);
}

TEST_F(LifecycleTest, SurvivingObjectsOutliveScreenLoads) {
    Install(driver, kTwoRecorders);
    driver.Frames(1);
    Element& b = *driver.Find("A/B");
    b.rect.anchoredPosition = {30.0f, -40.0f};
    const Vec2 before = b.WorldPosition();
    b.SurviveScreenLoads();
    EXPECT_NEAR(b.WorldPosition().x, before.x, 1e-3f);
    EXPECT_NEAR(b.WorldPosition().y, before.y, 1e-3f);
    driver.GetEngine().LoadScreenNow("no_such_screen_for_tests");
    EXPECT_EQ(Journal().back(), "a.OnDestroy");
    // Still found by name from the new screen, and still stepped.
    ASSERT_NE(driver.Find("B"), nullptr);
    Journal().clear();
    driver.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, PointerTouchEntersAndSlidingMovesBetweenElements) {
    Install(driver, R"({"elements": [
      {"name": "Left", "kind": "picture", "position": [-200, 0], "size": [100, 100],
       "components": [{"type": "Recorder", "fields": {"label": "left"}}]},
      {"name": "Right", "kind": "button", "position": [200, 0], "size": [100, 100],
       "components": [{"type": "Recorder", "fields": {"label": "right"}}]}
    ]})");
    driver.Frames(1);
    for (auto* name : {"Left", "Right"})
        driver.Find(name)->GetComponent<Recorder>()->recordFrames = false;
    Journal().clear();
    ASSERT_TRUE(driver.Touch("Left"));
    ASSERT_TRUE(driver.Touch("Right"));  // slides over
    ASSERT_TRUE(driver.Release());
    // Released over something it did not press: no click.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"left.Enter", "left.Down", "left.Exit",
                                                   "right.Enter", "left.Up", "right.Exit"}));
    Journal().clear();
    ASSERT_TRUE(driver.Press("Right"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"right.Enter", "right.Down", "right.Up",
                                                   "right.Click", "right.Exit"}));
    // A real pointer position hits the topmost element that catches it.
    Journal().clear();
    Input::PointerDown({360.0f + 200.0f, 640.0f});
    Input::PointerUp({360.0f + 200.0f, 640.0f});
    driver.Frames(1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"right.Enter", "right.Down", "right.Up", "right.Click"}));
}

TEST_F(LifecycleTest, BackKeyHeldVersusWentDown) {
    struct Sample {
        bool held, down, up;
    };
    std::vector<Sample> seen;
    auto sample = [&] {
        seen.push_back({Input::GetBackKey(), Input::GetBackKeyDown(), Input::GetBackKeyUp()});
    };
    Install(driver, R"({"elements": []})");
    driver.BackHold();
    sample();
    driver.Frames(1);
    sample();
    driver.BackRelease();
    sample();
    driver.BackPress();  // down and up between two frames still reads as one press
    sample();
    driver.Frames(1);
    sample();
    const std::vector<std::array<bool, 3>> expected{{true, true, false},
                                                    {true, false, false},
                                                    {false, false, true},
                                                    {true, true, false},
                                                    {false, false, true}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].held, expected[i][0]) << "frame " << i;
        EXPECT_EQ(seen[i].down, expected[i][1]) << "frame " << i;
        EXPECT_EQ(seen[i].up, expected[i][2]) << "frame " << i;
    }
}

// While an element that takes the back key is up, nothing reads the key; a press made then
// stays unseen until it is released, also after the element has gone.
TEST_F(LifecycleTest, AnElementThatTakesTheBackKeyHidesItFromEveryoneElse) {
    Install(driver, R"({"elements": [{"name": "Ad"}]})");
    Element& ad = *driver.Find("Ad");
    ad.SetTakesBackKey(true);
    driver.BackPress();
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_FALSE(Input::GetBackKey());
    driver.BackHold();
    EXPECT_FALSE(Input::GetBackKey());
    ad.SetActive(false);  // the ad goes while the key is still held
    driver.Frames(1);
    EXPECT_FALSE(Input::GetBackKey());
    EXPECT_FALSE(Input::GetBackKeyDown());
    driver.BackRelease();
    EXPECT_FALSE(Input::GetBackKeyUp());
    // With the ad gone, the next press is the game's.
    driver.BackPress();
    EXPECT_TRUE(Input::GetBackKeyDown());
    driver.Frames(1);
    EXPECT_TRUE(Input::GetBackKeyUp());
    // A hidden element takes nothing.
    driver.BackPress();
    EXPECT_TRUE(Input::GetBackKeyDown());
}

}  // namespace
}  // namespace vp::test
