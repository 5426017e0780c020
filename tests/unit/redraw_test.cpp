// Which events ask for a redraw: the ones that change the store and the
// rotation tick do, exactly once; reshape, the selections, the ignored
// events and drawing itself do not.
#include "app/menus.h"
#include "app/startup.h"
#include "sketch/editing.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/rotation.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <ostream>
#include <string>

namespace {

// One event and the number of redraw requests it must cause. The action is a plain function
// pointer, so the lambdas in the table cannot capture anything. The name becomes part of the
// test's name and so must be unique and free of spaces and punctuation.
struct RedrawCase {
    const char *name;
    bool editingFirst;
    void (*action)();
    int redraws;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const RedrawCase &row, std::ostream *out) { *out << row.name; }

class RedrawTest : public ProgramTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawTest, PostsTheExpectedNumberOfRedraws) {
    const RedrawCase &row = GetParam();
    if (row.editingFirst) {
        press(10, 10);
    }
    // The press that starts a primitive asks for a redraw itself, so it has to be dropped from the
    // log before the action runs.
    recorder::clearLog();
    row.action();
    EXPECT_EQ(recorder::countOf("glutPostRedisplay"), row.redraws);
}

// Toggling arms the timer that is then fired. Clearing the log in between leaves only the calls of
// the tick to be counted.
void fireTick() {
    toggleRotation();
    recorder::clearLog();
    recorder::fireNextTimer();
}

// The row expects 0 redraws, which relies on 100 triangles leaving no room for another primitive.
// The log is cleared again here so that only the rejected press is counted.
void fillStoreThenPress() {
    addTriangles(100);
    recorder::clearLog();
    press(5, 5);
}

// Several rows form pairs that differ in one condition: Enter redraws while editing but not when
// idle, and a press redraws unless the store is full. MenuRotate expects 0 because switching on
// only arms the timer; the redraw comes with the tick, as the Tick row shows. TickWithAnotherValue
// calls onTimer directly with a value other than the 1 that the program arms.
INSTANTIATE_TEST_SUITE_P(
    Events, RedrawTest,
    ::testing::Values(RedrawCase{"LeftPress", false, [] { press(1, 1); }, 1},
                      RedrawCase{"LeftPressEditing", true, [] { press(1, 1); }, 1},
                      RedrawCase{"LeftPressAtLimit", false, fillStoreThenPress, 0},
                      RedrawCase{"LeftRelease", true, [] { onMouse(GLUT_LEFT_BUTTON, GLUT_UP, 1, 1); }, 0},
                      RedrawCase{"MiddlePress", true, [] { onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 1, 1); },
                                 0},
                      RedrawCase{"EnterEditing", true, pressEnter, 1},
                      RedrawCase{"EnterIdle", false, pressEnter, 0},
                      RedrawCase{"OtherKey", true, [] { onKeyboard('x', 0, 0); }, 0},
                      RedrawCase{"Clear", false, clearSketch, 1},
                      RedrawCase{"Reshape", true, [] { onReshape(800, 600); }, 0},
                      RedrawCase{"Display", true, onDisplay, 0},
                      RedrawCase{"Special", true, [] { onSpecial(GLUT_KEY_DOWN, 0, 0); }, 0},
                      RedrawCase{"Motion", true, [] { onMotion(3, 4); }, 0},
                      RedrawCase{"PassiveMotion", true, [] { onPassiveMotion(3, 4); }, 0},
                      RedrawCase{"Idle", true, onIdle, 0},
                      RedrawCase{"ChoosePrimitive", true, [] { onPrimitivesMenu(2); }, 0},
                      RedrawCase{"ChooseColor", true, [] { onColorsMenu(1); }, 0},
                      RedrawCase{"MenuClear", true, [] { onMainMenu(kClearCommand); }, 1},
                      RedrawCase{"MenuRotate", true, [] { onMainMenu(kRotateCommand); }, 0},
                      RedrawCase{"Tick", true, fireTick, 1},
                      RedrawCase{"TickWithAnotherValue", true, [] { onTimer(7); }, 0}),
    [](const ::testing::TestParamInfo<RedrawCase> &info) { return std::string(info.param.name); });

} // namespace
