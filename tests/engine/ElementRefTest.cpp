#include "engine/ElementRef.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTestSupport.h"
#include "support/ServiceHelpers.h"

namespace vp::test {
namespace {

class RefMarker : public Component {};

// Declares one reference of each kind; notes at Start what was already bound.
class RefProbe : public Component {
  public:
    ElementRef target{*this, "target", "Target"};
    ElementRef label{*this, "label", "Label", RefScope::Below, RefNeed::Optional};
    ElementRef extra{*this, "extra", "", RefScope::Below, RefNeed::Optional};
    ComponentRef<RefMarker> marker{*this, "marker", "Marked", RefScope::Screen, RefNeed::Optional};
    ElementRefs pair{*this, "pair", {"Target", "Other"}, RefScope::Screen, 2};
    // None unless the file names one, which must then be there.
    ElementRef line{*this, "line", "", RefScope::Below, RefNeed::WhenGiven};

    void Start() override {
        boundAtStart = target.get() != nullptr && pair.size() == 2;
        ++starts;
    }
    bool boundAtStart = false;
    int starts = 0;
};

// A required component on an element: the look-up by hand it replaces threw "lacks its
// component".
class NeedsMarker : public Component {
  public:
    ComponentRef<RefMarker> marker{*this, "", "Target"};
    void Start() override { ++starts; }
    int starts = 0;
};

VP_REGISTER_COMPONENT(RefMarker);
VP_REGISTER_COMPONENT(RefProbe);
VP_REGISTER_COMPONENT(NeedsMarker);

std::string ScreenWith(const std::string& fields, const std::string& type = "RefProbe") {
    return R"({"elements": [
      {"name": "Target"}, {"name": "Other"},
      {"name": "Marked", "components": ["RefMarker"]},
      {"name": "Holder", "components": [{"type": ")" +
           type + R"(", "fields": )" + fields + R"(}],
       "children": [{"name": "Label"}, {"name": "Box", "children": [{"name": "Inner"}]}]}
    ]})";
}

RefProbe& ProbeOf(HeadlessDriver& driver) {
    return *driver.Find("Holder")->GetComponent<RefProbe>();
}

bool AnyProblemHas(const Screen& s, const std::string& part) {
    for (const std::string& p : s.Problems())
        if (p.find(part) != std::string::npos) return true;
    return false;
}

TEST(ElementRefTest, PathsComeFromFieldsOrDefaultsAndAreBoundBeforeStart) {
    HeadlessDriver driver;
    LogCapture log;
    Screen& s = Install(driver, ScreenWith(R"({"target": "Other", "extra": "Box/Inner"})"));
    EXPECT_TRUE(s.Problems().empty()) << s.Problems().front();
    RefProbe& probe = ProbeOf(driver);
    EXPECT_FALSE(probe.target.Bound());
    driver.Frames(1);
    EXPECT_TRUE(probe.boundAtStart);
    EXPECT_EQ(probe.target.get(), driver.Find("Other"));
    EXPECT_TRUE(probe.target.Given());
    EXPECT_EQ(probe.label.get(), driver.Find("Holder/Label"));  // the default, below
    EXPECT_EQ(probe.extra.get(), driver.Find("Holder/Box/Inner"));
    EXPECT_EQ(probe.marker.get(), driver.Find("Marked")->GetComponent<RefMarker>());
    EXPECT_EQ(probe.marker.ElementOf(), driver.Find("Marked"));
    EXPECT_EQ(&probe.pair[1], driver.Find("Other"));
    // Bound once: a later call by the component itself changes nothing.
    probe.BindReferences();
    EXPECT_EQ(probe.target.get(), driver.Find("Other"));
    EXPECT_EQ(log.Count("RefProbe"), 0u);
}

// A field of the wrong type is a problem of the file, named with the file, the element, the
// component and the field, and the default path is used.
TEST(ElementRefTest, MistypedFieldsWarnAtLoadAndFallBack) {
    struct Case {
        const char* fields;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"target": 5})", "RefProbe field \"target\" must be an element path (a text), found 5"},
        {R"({"target": null})", "RefProbe field \"target\" must be an element path"},
        {R"({"extra": ["Box"]})", "RefProbe field \"extra\" must be an element path"},
        {R"({"pair": "Target"})", "RefProbe field \"pair\" must be a list of element paths"},
        {R"({"pair": ["Target", 2]})", "RefProbe field \"pair\" must be a list of element paths"},
        {R"({"pair": ["Target"]})", "RefProbe field \"pair\" must name 2 elements, found 1"},
    };
    for (const Case& c : cases) {
        HeadlessDriver driver;
        LogCapture log;
        Screen& s = Install(driver, ScreenWith(c.fields), "refs");
        ASSERT_EQ(s.Problems().size(), 1u) << c.fields;
        EXPECT_TRUE(AnyProblemHas(s, "refs.json: Holder: ")) << s.Problems().front();
        EXPECT_TRUE(AnyProblemHas(s, c.problem)) << s.Problems().front();
        EXPECT_EQ(log.Count(c.problem), 1u) << c.fields;
        driver.Frames(1);
        RefProbe& probe = ProbeOf(driver);
        EXPECT_EQ(probe.target.get(), driver.Find("Target")) << c.fields;
        EXPECT_EQ(probe.extra.get(), nullptr) << c.fields;
        ASSERT_EQ(probe.pair.size(), 2u) << c.fields;
        EXPECT_EQ(&probe.pair[0], driver.Find("Target"));
        EXPECT_EQ(log.Count(c.problem), 1u) << "said once, at load: " << c.fields;
    }
}

TEST(ElementRefTest, CopiesOfATemplateDoNotRepeatItsProblem) {
    HeadlessDriver driver;
    LogCapture log;
    Install(driver, R"({
      "templates": [{"name": "Row", "components": [{"type": "RefProbe", "fields": {"label": 7}}],
                     "children": [{"name": "Label"}]}],
      "elements": [{"name": "Target"}, {"name": "Other"}, {"name": "List"}]})");
    EXPECT_EQ(log.Count("field \"label\" must be an element path"), 1u);
    const Element& row = driver.GetEngine().CurrentScreen()->GetTemplate("Row");
    for (int i = 0; i < 3; ++i) Element::Instantiate(row, *driver.Find("List"));
    driver.Frames(1);
    EXPECT_EQ(log.Count("field \"label\" must be an element path"), 1u);
}

// An optional reference the file names that resolves to nothing is a slip (said once, naming
// the file, the element and the field); one left at a default the screen lacks is quiet.
TEST(ElementRefTest, MisspeltOptionalPathWarnsOnceAndStaysEmpty) {
    HeadlessDriver driver;
    LogCapture log;
    Install(driver, R"({"elements": [{"name": "Target"}, {"name": "Other"},
      {"name": "Holder", "components": [{"type": "RefProbe",
        "fields": {"extra": "Box/Iner", "marker": "Target"}}],
       "children": [{"name": "Box"}]}]})",
            "slip");
    driver.Frames(3);
    RefProbe& probe = ProbeOf(driver);
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(probe.extra.get(), nullptr);
    EXPECT_EQ(probe.label.get(), nullptr);   // "Label" is not here, and was not asked for
    EXPECT_EQ(probe.marker.get(), nullptr);  // "Target" has no RefMarker
    EXPECT_EQ(log.Count("slip.json: Holder: RefProbe field \"extra\" names \"Box/Iner\", which "
                        "is not below its element"),
              1u);
    EXPECT_EQ(log.Count("field \"label\""), 0u);
}

// A required reference that names nothing fails the start as the look-up by hand did (same
// message), after a warning that names the field; the component is switched off.
TEST(ElementRefTest, MissingRequiredReferenceStopsTheStartWithTheOldMessage) {
    struct Case {
        const char* fields;
        const char* type;
        const char* message;
        const char* warning;
    };
    const Case cases[] = {
        {R"({"target": "Gone"})", "RefProbe", "element 'Gone' not found (needed by RefProbe on",
         "RefProbe field \"target\" names \"Gone\", which is not on the screen"},
        {R"({"pair": ["Target", "Gone"]})", "RefProbe", "element 'Gone' not found (needed by",
         "RefProbe field \"pair\" names \"Gone\""},
        {R"({"line": "Box/Gone"})", "RefProbe",
         "element 'Box/Gone' not found under screen 'test', element 'Holder'",
         "RefProbe field \"line\" names \"Box/Gone\", which is not below its element"},
        {"{}", "NeedsMarker",
         "NeedsMarker on screen 'test', element 'Holder': the element "
         "\"Target\" lacks its component",
         "NeedsMarker reference names \"Target\", which lacks its component"},
    };
    for (const Case& c : cases) {
        HeadlessDriver driver;
        LogCapture log;
        Install(driver, ScreenWith(c.fields, c.type));
        driver.Frames(2);
        Component& comp = *driver.Find("Holder")->GetComponentByType(c.type);
        EXPECT_TRUE(comp.startFailed) << c.fields;
        EXPECT_FALSE(comp.Enabled());
        EXPECT_EQ(log.Count(c.message), 1u) << c.fields;
        EXPECT_EQ(log.Count(c.warning), 1u) << c.fields;
    }
}

TEST(ElementRefTest, CheckTellsWithoutBinding) {
    HeadlessDriver driver;
    Install(driver, ScreenWith(R"({"target": "Gone", "extra": "Nope"})"));
    const RefProbe& probe = ProbeOf(driver);
    EXPECT_EQ(probe.target.Check(), "names \"Gone\", which is not on the screen");
    EXPECT_EQ(probe.extra.Check(), "names \"Nope\", which is not below its element");
    EXPECT_EQ(probe.label.Check(), "");
    EXPECT_EQ(probe.pair.Check(), "");
    EXPECT_FALSE(probe.target.Bound());
}

}  // namespace
}  // namespace vp::test
