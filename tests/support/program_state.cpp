// Resetting the program between tests.
#include "tests/support/program_state.h"

#include "app/menus.h"
#include "sketch/editing.h"
#include "sketch/options.h"
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "view/rotation.h"
#include "view/view_state.h"

#include <GL/glut.h>

// Rewinds the global state the handlers share and drives those handlers for the tests; timers are
// drained first and the log is cleared last, since a fired tick may record calls of its own.
void resetProgram() {
    // An armed tick is withdrawn the only way GLUT allows: by letting it
    // fire with the rotation off.
    rotating = false;
    // Eight timers may fire; a ninth fails the assertion, which returns from the function and so
    // ends a loop that re-arming would keep going.
    for (int fired = 0; recorder::fireNextTimer(); ++fired) {
        ASSERT_LT(fired, 8) << "a tick keeps re-arming itself with the rotation off";
    }
    for (Primitive &primitive : primitives) {
        primitive = Primitive{};
    }
    primitiveCount = 0;
    editing = false;
    selectedPrimitive = 0;
    selectedColor = 0;
    windowWidth = kInitialWindowWidth;
    windowHeight = kInitialWindowHeight;
    aspectRatio = 1.0;
    primitivesMenu = 0;
    colorsMenu = 0;
    mainMenu = 0;
    recorder::clearMenus();
    recorder::clearLog();
}

void press(int x, int y) { onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y); }

void pressEnter() { onKeyboard(kEnterKey, 0, 0); }

void addTriangles(int count) {
    for (int i = 0; i < count; ++i) {
        press(100, 100);
        press(400, 100);
        press(250, 400);
        pressEnter();
    }
}
