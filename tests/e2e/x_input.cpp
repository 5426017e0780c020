// XTest events are sent to the server and synced, so once a call returns
// the server has queued the event for the program.
//
// Under a window manager a press goes to the manager first: it freezes the
// pointer until it has handled the press, then replays it to the program,
// while keys go straight to the focused window. The server reports a button
// up only once it has delivered the release, after the replayed press; so a
// click is done only once no button shows down, and a key sent after that
// reaches the program after the click.
#include "tests/e2e/x_input.h"

#include "tests/e2e/window_manager.h"
#include "tests/e2e/x_session.h"

#include <X11/extensions/XTest.h>

namespace {

constexpr int kPointerTimeoutMs = kStateTimeoutMs;
constexpr int kDragSteps = 4;
constexpr unsigned int kAnyButtonMask = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

struct PointerState {
    bool onScreen;
    int x; // in the program's window
    int y;
    unsigned int buttons;
};

PointerState queryPointer() {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    PointerState state{false, 0, 0, 0};
    state.onScreen = XQueryPointer(xDisplay(), programWindow(), &root, &child, &rootX, &rootY, &state.x,
                                   &state.y, &state.buttons) != 0;
    return state;
}

bool buttonsUp() { return (queryPointer().buttons & kAnyButtonMask) == 0; }

// Waits until the window manager has let a click through; always true
// when there is no manager.
bool clickThrough() {
    if (!underWindowManager()) {
        return true;
    }
    return pollUntil(buttonsUp, kPointerTimeoutMs);
}

bool rootPosition(int x, int y, int &rootX, int &rootY) {
    Display *display = xDisplay();
    Window child = 0;
    return XTranslateCoordinates(display, programWindow(), DefaultRootWindow(display), x, y, &rootX, &rootY,
                                 &child) != 0;
}

} // namespace

::testing::AssertionResult pointerIsAt(int x, int y) {
    const PointerState pointer = queryPointer();
    if (!pointer.onScreen) {
        return ::testing::AssertionFailure() << "the pointer is on another screen";
    }
    if (pointer.x != x || pointer.y != y) {
        return ::testing::AssertionFailure() << "the pointer is at (" << pointer.x << ", " << pointer.y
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
    (void)clickThrough();
}

::testing::AssertionResult clickAt(unsigned int button, int x, int y) {
    ::testing::AssertionResult moved = movePointer(x, y);
    if (!moved) {
        return moved;
    }
    clickButton(button);
    if (!clickThrough()) {
        return ::testing::AssertionFailure() << "the click at (" << x << ", " << y
                                             << ") still holds a button after " << kPointerTimeoutMs << " ms";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult dragWith(unsigned int button, int x0, int y0, int x1, int y1) {
    ::testing::AssertionResult moved = movePointer(x0, y0);
    if (!moved) {
        return moved;
    }
    Display *display = xDisplay();
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
    for (int step = 1; step <= kDragSteps && moved; ++step) {
        moved = movePointer(x0 + (x1 - x0) * step / kDragSteps, y0 + (y1 - y0) * step / kDragSteps);
    }
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    if (!moved) {
        return moved;
    }
    if (!clickThrough()) {
        return ::testing::AssertionFailure() << "the drag to (" << x1 << ", " << y1
                                             << ") still holds a button after " << kPointerTimeoutMs << " ms";
    }
    return ::testing::AssertionSuccess();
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
