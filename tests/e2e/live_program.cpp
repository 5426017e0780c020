// Start and stop of the program around each scenario, under the window
// manager in the desktop setting.
#include "tests/e2e/live_program.h"

#include "tests/e2e/window_manager.h"
#include "tests/e2e/x_input.h"
#include "tests/e2e/x_session.h"

#include <X11/keysym.h>

void LiveProgramTest::SetUp() {
    ASSERT_TRUE(startServer());
    if (underWindowManager()) {
        ASSERT_TRUE(startWindowManager());
    }
    ASSERT_TRUE(startProgram(holdTimer));
    started = true;
    if (underWindowManager()) {
        // The manager gives a new window the key focus.
        ASSERT_TRUE(waitForFocus(programWindow()));
    }
}

void LiveProgramTest::TearDown() {
    if (started && !windowClosed) {
        EXPECT_TRUE(programRunning()) << "the program ended during the scenario";
    }
    stopAll();
}

::testing::AssertionResult pressAt(int x, int y) { return clickAt(kLeftButton, x, y); }

::testing::AssertionResult pressEnter() { return tapKey(XK_Return); }

::testing::AssertionResult pressAll(const std::vector<Dot> &presses) {
    for (const Dot &press : presses) {
        ::testing::AssertionResult pressed = pressAt(press.x, press.y);
        if (!pressed) {
            return pressed;
        }
    }
    return ::testing::AssertionSuccess();
}
