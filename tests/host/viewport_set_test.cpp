// The session's viewports, found by name, by window and by themselves, and closed with the session.
#include "viewport/viewport_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace verdigo::host {
namespace {

TEST(ViewportSet, EachViewportIsFoundByNameWindowAndItselfUntilTheSetCloses)
{
    HostWindows windows;
    // The frame's own first child is noted so the test can show that closing the set leaves it
    // alone.
    const HWND frameChild = GetWindow(windows.Frame(), GW_CHILD);
    // The set is held in an optional so that reset() can destroy it partway through the test.
    std::optional<ViewportSet> viewports(std::in_place, windows);
    const std::vector<std::string> names{"Top", "Front", "Persp"};
    std::vector<HostViewport*> added;
    for (const std::string& name : names) added.push_back(&viewports->Add(name, TopDownCamera(100)));
    // A taken name is refused even with a different camera.
    EXPECT_THROW(viewports->Add("Front", TopDownCamera(50)), std::invalid_argument);
    // A viewport outside the set is found by none of the lookups, and neither is the frame window.
    HostViewport stray(TopDownCamera(100));
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(viewports->Find(names[i]), added[i]);
        ASSERT_NE(viewports->NameOf(*added[i]), nullptr);
        EXPECT_EQ(*viewports->NameOf(*added[i]), names[i]);
        EXPECT_EQ(viewports->FindByWindow(added[i]->Window()), added[i]);
    }
    EXPECT_EQ(viewports->Find("Side"), nullptr);
    EXPECT_EQ(viewports->NameOf(stray), nullptr);
    EXPECT_EQ(viewports->FindByWindow(stray.Window()), nullptr);
    EXPECT_EQ(viewports->FindByWindow(windows.Frame()), nullptr);
    EXPECT_EQ(viewports->Active(), added.front());

    std::vector<HWND> opened;
    for (HostViewport* viewport : added) opened.push_back(viewport->Window());
    // Destroying the set destroys every viewport window it opened.
    viewports.reset();
    for (HWND window : opened) EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetWindow(windows.Frame(), GW_CHILD), frameChild) << "the frame keeps its own child";
    EXPECT_TRUE(IsWindow(frameChild));
}

} // namespace
} // namespace verdigo::host
