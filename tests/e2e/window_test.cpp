// The window as it opens and as it closes: 512 x 512 at the screen's
// top-left corner (with no window manager, the client area itself; under
// one, the frame it decorates the window with), plain white, and a clean
// exit when it is closed (under a manager, through the manager).
#include "tests/e2e/live_program.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/setting.h"
#include "tests/e2e/window_manager.h"
#include "tests/e2e/wine_session.h"
#include "tests/e2e/x_session.h"

namespace {

using WindowTest = LiveProgramTest;

struct Area {
    int x; // root coordinates
    int y;
    int width;
    int height;
};

Area areaOf(Window window) {
    Display *display = xDisplay();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    Area area{-1, -1, attributes.width, attributes.height};
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &area.x, &area.y, &child);
    return area;
}

TEST_F(WindowTest, OpensPlainWhiteAt512By512InTheTopLeftCorner) {
    const Area client = areaOf(programWindow());
    EXPECT_EQ(client.width, 512);
    EXPECT_EQ(client.height, 512);
    if (underWindowManager()) {
        // Decorated: a frame with a title bar above the client area and a
        // border on each side, the frame where the program asked to be.
        const Window frame = frameOf(programWindow());
        ASSERT_NE(frame, programWindow()) << "the window was not reparented into a frame";
        const Area outer = areaOf(frame);
        EXPECT_EQ(outer.x, 0);
        EXPECT_EQ(outer.y, 0);
        EXPECT_GT(client.x, outer.x);
        EXPECT_GT(client.y, outer.y + 1) << "no title bar above the client area";
        EXPECT_LT(client.x + client.width, outer.x + outer.width);
        EXPECT_LT(client.y + client.height, outer.y + outer.height);
    } else if (currentSetting() == Setting::kWindows) {
        EXPECT_TRUE(wineFrameAtTopLeft(client.x, client.y));
    } else {
        EXPECT_EQ(client.x, 0);
        EXPECT_EQ(client.y, 0);
    }
    Picture picture;
    ASSERT_TRUE(capture(programWindow(), picture));
    EXPECT_TRUE(onlyDots(picture, {}));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    int exitStatus = -1;
    ASSERT_TRUE(closeProgramWindow(exitStatus));
    windowClosed = true;
    EXPECT_EQ(exitStatus, 0);
}

} // namespace
