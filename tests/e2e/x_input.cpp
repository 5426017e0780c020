// XTest events are sent to the server and synced, so once a call returns
// the server has queued the event for the program.
#include "tests/e2e/x_input.h"

#include "tests/e2e/x_session.h"

#include <X11/extensions/XTest.h>

namespace {

constexpr int kPointerTimeoutMs = 2000;

bool rootPosition(int x, int y, int &rootX, int &rootY) {
    Display *display = xDisplay();
    Window child = 0;
    return XTranslateCoordinates(display, programWindow(), DefaultRootWindow(display), x, y, &rootX, &rootY,
                                 &child) != 0;
}

} // namespace

::testing::AssertionResult pointerIsAt(int x, int y) {
    Display *display = xDisplay();
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display, programWindow(), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons) == 0) {
        return ::testing::AssertionFailure() << "the pointer is on another screen";
    }
    if (windowX != x || windowY != y) {
        return ::testing::AssertionFailure() << "the pointer is at (" << windowX << ", " << windowY
                                             << "), not at (" << x << ", " << y << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult movePointer(int x, int y) {
    Display *display = xDisplay();
    int rootX = 0;
    int rootY = 0;
    if (!rootPosition(x, y, rootX, rootY)) {
        return ::testing::AssertionFailure() << "the program's window has no position on the screen";
    }
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
    ::testing::AssertionResult there = ::testing::AssertionFailure();
    pollUntil(
        [&] {
            there = pointerIsAt(x, y);
            return static_cast<bool>(there);
        },
        kPointerTimeoutMs);
    return there;
}

void clickButton(unsigned int button) {
    Display *display = xDisplay();
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

::testing::AssertionResult clickAt(unsigned int button, int x, int y) {
    ::testing::AssertionResult moved = movePointer(x, y);
    if (moved) {
        clickButton(button);
    }
    return moved;
}

::testing::AssertionResult tapKey(KeySym key) {
    Display *display = xDisplay();
    const KeyCode code = XKeysymToKeycode(display, key);
    if (code == 0) {
        return ::testing::AssertionFailure() << "no key produces keysym " << key;
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    return ::testing::AssertionSuccess();
}
