// No handler touches the heap: every operator new in this test program is
// counted, and a whole session of events, up to a full store, must add
// nothing to the count.
#include "app/menus.h"
#include "app/startup.h"
#include "sketch/editing.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/rotation.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <memory>

namespace {

using AllocationTest = ProgramTest;

TEST_F(AllocationTest, TheCounterSeesAnAllocation) {
    const long before = allocationCount();
    const auto probe = std::make_unique<int>(7);
    EXPECT_EQ(allocationCount() - before, 1);
    EXPECT_EQ(*probe, 7);
}

TEST_F(AllocationTest, NoHandlerAllocates) {
    const long before = allocationCount();
    createMenus();
    onReshape(1024, 768);
    onReshape(0, 0);
    onDisplay();
    for (int p = 0; p < 100; ++p) {
        onPrimitivesMenu(p % 3);
        for (int v = 0; v <= 100; ++v) {
            onColorsMenu(v % 3);
            onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, v, p);
            onMouse(GLUT_LEFT_BUTTON, GLUT_UP, v, p);
        }
        onKeyboard(13, 0, 0);
    }
    onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 1);
    onDisplay();
    onSpecial(GLUT_KEY_F1, 0, 0);
    onMotion(1, 2);
    onPassiveMotion(3, 4);
    onIdle();
    onMainMenu(kRotateCommand);
    recorder::fireNextTimer();
    onTimer(9);
    onMainMenu(kRotateCommand);
    onMainMenu(kClearCommand);
    onDisplay();
    EXPECT_EQ(allocationCount() - before, 0);
}

} // namespace
