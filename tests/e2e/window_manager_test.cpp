// What only a window manager does to the program's window: focus moved
// away and given back by a click, which the program must still get; and
// the window minimised and restored, which must show the drawing exactly as
// it was. These run only under the manager.
#include "tests/e2e/live_program.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/window_manager.h"
#include "tests/e2e/x_session.h"

#include <vector>

namespace {

using WindowManagerTest = LiveProgramTest;

const std::vector<Dot> kCorners = {{100, 400}, {400, 400}, {250, 100}};

// Inside the fill, and on the outline of the bottom edge once Enter has
// finished the triangle.
std::vector<Probe> triangleProbes(bool outlined) {
    std::vector<Probe> probes = {{250, 300, kRed}, {250, 398, outlined ? kBlack : kRed}, {50, 50, kWhite}};
    addDotProbes(probes, kCorners);
    return probes;
}

bool mapped(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(xDisplay(), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// How many pixels differ, all of them when the sizes differ.
int pixelsChanged(const Picture &before, const Picture &after) {
    if (before.width != after.width || before.height != after.height) {
        return before.width * before.height;
    }
    int changed = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i) {
        changed += before.pixels[i] != after.pixels[i] ? 1 : 0;
    }
    return changed;
}

// A window of another program, away from the program's frame, for the
// manager to move the key focus to.
Window openOtherWindow() {
    Display *display = xDisplay();
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 800, 100, 200, 200, 0,
                                             BlackPixel(display, 0), WhitePixel(display, 0));
    XStoreName(display, other, "Another program");
    XMapWindow(display, other);
    XSync(display, False);
    return other;
}

TEST_F(WindowManagerTest, TheClickThatFocusesTheWindowAlsoPlacesAVertex) {
    const Window other = openOtherWindow();
    ASSERT_TRUE(pollUntil([&] { return mapped(other); }, kStateTimeoutMs));
    ASSERT_TRUE(askManagerToRestore(other));
    ASSERT_TRUE(waitForFocus(other));
    ASSERT_TRUE(pressAt(kCorners[0].x, kCorners[0].y));
    EXPECT_TRUE(waitForFocus(programWindow())) << "the click did not focus the program's window";
    EXPECT_TRUE(waitForOnlyDots({kCorners[0]})) << "the focusing click did not reach the program";
    ASSERT_TRUE(pressAll({kCorners[1], kCorners[2]}));
    ASSERT_TRUE(pressEnter());
    EXPECT_TRUE(waitForProbes(triangleProbes(true))) << "Enter did not reach the program";
}

TEST_F(WindowManagerTest, MinimisedAndRestoredTheDrawingIsExactlyAsItWas) {
    ASSERT_TRUE(pressAll(kCorners));
    ASSERT_TRUE(pressEnter());
    ASSERT_TRUE(pressAt(450, 100));
    std::vector<Probe> probes = triangleProbes(true);
    probes.push_back(dotProbe(450, 100));
    ASSERT_TRUE(waitForProbes(probes));
    Picture before;
    ASSERT_TRUE(capture(programWindow(), before));

    ASSERT_TRUE(askManagerToMinimise(programWindow()));
    ASSERT_TRUE(pollUntil([] { return !mapped(programWindow()); }, kStateTimeoutMs))
        << "the window is still shown after the manager was asked to minimise it";
    ASSERT_TRUE(programRunning());
    ASSERT_TRUE(askManagerToRestore(programWindow()));
    Picture after;
    const bool same =
        pollUntil([&] { return capture(programWindow(), after) && pixelsChanged(before, after) == 0; },
                  kEffectTimeoutMs);
    EXPECT_TRUE(same) << "after restoring, " << pixelsChanged(before, after)
                      << " pixels differ: " << matches(after, probes).message();
    ASSERT_TRUE(waitForFocus(programWindow()));
    ASSERT_TRUE(pressAt(450, 200));
    probes.push_back(dotProbe(450, 200));
    EXPECT_TRUE(waitForProbes(probes)) << "a press after restoring";
}

} // namespace
