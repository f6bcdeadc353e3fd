#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "engine/Screen.h"

namespace vp {
namespace {

// Every screen file the game ships loads without a problem: no unknown key, no bad value.
TEST(ShippedScreens, EveryScreenFileLoadsClean) {
    int screens = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ScreenLoader::Directory())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        const auto screen = ScreenLoader::Load(name);
        EXPECT_FALSE(screen->LoadFailed()) << name;
        for (const std::string& p : screen->Problems()) ADD_FAILURE() << p;
        ++screens;
    }
    EXPECT_GE(screens, 4);
}

// Every element reference of every component a shipped screen places names what the screen
// holds: a misspelt path in a file would otherwise show only once that component starts, which
// for a popup is when the player opens it. (A field of the wrong type is a load problem, above.)
// In a template, whose copies land wherever code puts them, the references below its own
// element are checked.
TEST(ShippedScreens, EveryElementReferenceNamesAnElementOfItsScreen) {
    int references = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ScreenLoader::Directory())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        const auto screen = ScreenLoader::Load(name);
        bool inTemplate = false;
        const std::function<void(const Element&)> visit = [&](const Element& e) {
            for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
                const Component& c = e.ComponentAt(i);
                for (const Reference* r : c.References()) {
                    if (inTemplate && r->Scope() != RefScope::Below) continue;
                    ++references;
                    const std::string problem = r->Check();
                    if (!problem.empty())
                        ADD_FAILURE() << name << ": " << c.Describe() << ", reference \""
                                      << r->Field() << "\": " << problem;
                }
            }
            for (std::size_t i = 0; i < e.ChildCount(); ++i) visit(e.Child(i));
        };
        visit(screen->Root());
        inTemplate = true;
        for (const Element* t : screen->Templates()) visit(*t);
    }
    EXPECT_GT(references, 100);
}

}  // namespace
}  // namespace vp
