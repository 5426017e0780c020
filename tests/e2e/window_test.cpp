// The window as it opens and as it closes: 512 x 512 at the screen's
// top-left corner, plain white, and a clean exit when it is closed.
#include "tests/e2e/live_program.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/x_session.h"

namespace {

using WindowTest = LiveProgramTest;

TEST_F(WindowTest, OpensPlainWhiteAt512By512InTheTopLeftCorner) {
    Display *display = xDisplay();
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display, programWindow(), &attributes), 0);
    EXPECT_EQ(attributes.width, 512);
    EXPECT_EQ(attributes.height, 512);
    int rootX = -1;
    int rootY = -1;
    Window child = 0;
    XTranslateCoordinates(display, programWindow(), DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child);
    EXPECT_EQ(rootX, 0);
    EXPECT_EQ(rootY, 0);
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
