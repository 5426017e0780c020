// The rotation: each tick turns the modelview matrix by 10 degrees about
// z, asks for a redraw and re-arms while the rotation is on; one more step
// after switching off; never more than one tick in flight; nothing but a
// tick touches the modelview matrix.
#include "app/menus.h"
#include "sketch/editing.h"
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/rotation.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using recorder::call;
using Lines = std::vector<std::string>;
using RotationTest = ProgramTest;

// The calls of a single tick, in order. The matrix mode comes first because glRotatef multiplies
// whichever matrix is currently selected.
Lines step() {
    return {call("glMatrixMode", GL_MODELVIEW), call("glRotatef", 10, 0, 0, 1), call("glutPostRedisplay")};
}

// A tick that finds the rotation still on arms its successor as its last call, with the same 50 ms
// delay and the value 1 that onTimer accepts.
Lines stepAndRearm() {
    Lines lines = step();
    lines.push_back(call("glutTimerFunc", 50, onTimer, 1));
    return lines;
}

TEST_F(RotationTest, EachTickTurnsRedrawsAndRearmsWhileOn) {
    toggleRotation();
    EXPECT_TRUE(rotating);
    // Switching on does not turn anything at once; the first step waits for the first tick.
    EXPECT_EQ(recorder::log(), (Lines{call("glutTimerFunc", 50, onTimer, 1)}));
    for (int tick = 0; tick < 3; ++tick) {
        recorder::clearLog();
        // A GLUT timer fires once, so the rotation goes on only because each tick arms the next.
        // One pending timer after every round shows that the chain neither breaks nor doubles.
        ASSERT_TRUE(recorder::fireNextTimer());
        EXPECT_EQ(recorder::log(), stepAndRearm()) << "tick " << tick;
        EXPECT_EQ(recorder::pendingTimerCount(), 1);
    }
}

TEST_F(RotationTest, AFullTurnTakesThirtySixTicks) {
    toggleRotation();
    for (int tick = 0; tick < 36; ++tick) {
        recorder::fireNextTimer();
    }
    // Element 0 of each row is the angle, so 36 rows of 10 must add up to 360. Such small whole
    // numbers are exact in a double, which is why a plain equality check is enough.
    const std::vector<std::vector<double>> turns = recorder::numbersOf("glRotatef");
    ASSERT_EQ(turns.size(), 36U);
    double total = 0;
    for (const std::vector<double> &turn : turns) {
        total += turn[0];
    }
    EXPECT_EQ(total, 360.0);
}

TEST_F(RotationTest, SwitchingOffLeavesExactlyOneMoreStep) {
    toggleRotation();
    recorder::fireNextTimer();
    recorder::clearLog();
    // GLUT has no call to cancel a timer, so switching off only changes the flag. The tick already
    // armed still fires and turns one step, but it then finds the flag off and does not re-arm.
    toggleRotation();
    EXPECT_FALSE(rotating);
    EXPECT_EQ(recorder::callCount(), 0) << "the armed tick cannot be withdrawn";
    ASSERT_EQ(recorder::pendingTimerCount(), 1);

    ASSERT_TRUE(recorder::fireNextTimer());
    EXPECT_EQ(recorder::log(), step());
    EXPECT_EQ(recorder::pendingTimerCount(), 0);
    // The queue is empty now, and fireNextTimer reports that by returning false.
    EXPECT_FALSE(recorder::fireNextTimer());
}

// Sequences of "Rotate" choices made between two ticks; whatever they are,
// at most one tick is ever in flight and each tick turns one step.
struct ToggleCase {
    const char *name;
    int togglesBetweenTicks;
    // The rotation is on before the first round, so the parity decides: an even number of toggles
    // leaves it on, an odd number switches it off.
    bool rotatingAfter;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const ToggleCase &row, std::ostream *out) { *out << row.name; }

class RapidToggleTest : public RotationTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(RapidToggleTest, KeepsASingleTickInFlight) {
    const ToggleCase &row = GetParam();
    toggleRotation();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < row.togglesBetweenTicks; ++i) {
            toggleRotation();
        }
        EXPECT_LE(recorder::pendingTimerCount(), 1) << "round " << round;
        recorder::clearLog();
        recorder::fireNextTimer();
        EXPECT_EQ(recorder::countOf("glRotatef"), 1) << "round " << round;
        // The tick just fired did not re-arm, so there is no chain left to follow. The rows with
        // an odd count leave here in round 0; the others run all five rounds.
        if (!rotating) {
            break;
        }
    }
    EXPECT_EQ(rotating, row.rotatingAfter);
    EXPECT_LE(recorder::pendingTimerCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Toggles, RapidToggleTest,
                         ::testing::Values(ToggleCase{"None", 0, true}, ToggleCase{"OffOn", 2, true},
                                           ToggleCase{"OffOnOffOn", 4, true}, ToggleCase{"Off", 1, false},
                                           ToggleCase{"OffOnOff", 3, false}),
                         [](const ::testing::TestParamInfo<ToggleCase> &info) {
                             return std::string(info.param.name);
                         });

// The tick armed by the first toggle is still pending when the rotation comes back on, so the
// third toggle must reuse it. A second timer would start a second chain of ticks and turn the
// drawing twice as fast.
TEST_F(RotationTest, OnAgainBeforeTheLastTickFiresContinuesWithThatTick) {
    toggleRotation();
    toggleRotation();
    recorder::clearLog();
    toggleRotation();
    EXPECT_TRUE(rotating);
    EXPECT_EQ(recorder::callCount(), 0) << "no second tick may be armed";
    EXPECT_EQ(recorder::pendingTimerCount(), 1);
    recorder::fireNextTimer();
    EXPECT_EQ(recorder::log(), stepAndRearm());
}

TEST_F(RotationTest, ATickWithAnotherValueDoesNothing) {
    toggleRotation();
    recorder::clearLog();
    // These calls go straight to the handler and leave the queue alone, so the real tick is still
    // the single pending one afterwards. The list has both neighbours of the accepted value 1, and
    // 50, which is the delay and not the value.
    for (const int value : {0, 2, -1, 50, 1000}) {
        onTimer(value);
    }
    EXPECT_EQ(recorder::callCount(), 0);
    EXPECT_EQ(recorder::pendingTimerCount(), 1);
    recorder::fireNextTimer();
    EXPECT_EQ(recorder::log(), stepAndRearm()) << "the real tick carries on";
}

// Walks a whole log, following the selected matrix, and counts what resets
// or turns the modelview matrix.
struct ModelviewUse {
    int resets;
    int turns;
    int turnsWhileNotSelected;
};

ModelviewUse modelviewUse(const Lines &log) {
    ModelviewUse use{0, 0, 0};
    // Modelview is the matrix mode OpenGL starts in, so a turn logged before any glMatrixMode call
    // counts as correctly selected.
    bool modelviewSelected = true;
    for (const std::string &line : log) {
        if (line == call("glMatrixMode", GL_MODELVIEW)) {
            modelviewSelected = true;
        } else if (line.rfind("glMatrixMode", 0) == 0) {
            // The exact modelview line was handled above, so this prefix test catches a switch to
            // any other matrix. Calling rfind with position 0 matches only at the start of the
            // line.
            modelviewSelected = false;
        } else if (line == call("glLoadIdentity") && modelviewSelected) {
            ++use.resets;
        } else if (line.rfind("glRotatef", 0) == 0) {
            ++use.turns;
            use.turnsWhileNotSelected += modelviewSelected ? 0 : 1;
        }
    }
    return use;
}

// The log is never cleared, so the walk below sees the whole sequence. Five ticks fire: before the
// reshape, after it, after Clear, once more after switching off, and once after switching on
// again. That gives the 5 turns expected, and glLoadIdentity must not hit the modelview matrix at
// any point.
TEST_F(RotationTest, TheTurnSurvivesStoppingClearAndReshape) {
    toggleRotation();
    recorder::fireNextTimer();
    onReshape(1024, 512);
    recorder::fireNextTimer();
    press(10, 10);
    onMainMenu(kClearCommand);
    recorder::fireNextTimer();
    toggleRotation();
    recorder::fireNextTimer();
    onReshape(300, 700);
    onReshape(0, 0);
    onDisplay();
    toggleRotation();
    recorder::fireNextTimer();

    const ModelviewUse use = modelviewUse(recorder::log());
    EXPECT_EQ(use.resets, 0);
    EXPECT_EQ(use.turns, 5);
    EXPECT_EQ(use.turnsWhileNotSelected, 0)
        << "a tick after a reshape must select the modelview matrix again";
}

TEST_F(RotationTest, VerticesAreStoredUnrotated) {
    toggleRotation();
    for (int tick = 0; tick < 4; ++tick) {
        recorder::fireNextTimer();
    }
    // In the 512 by 512 window this gives x = 384 / 256 - 1 = 0.5 and y = 1 - 128 / 256 = 0.5. The
    // 40 degrees turned so far must not enter into it, since the rotation is applied only when
    // drawing.
    press(384, 128);
    EXPECT_EQ(primitives[0].vertices[0].x, 0.5);
    EXPECT_EQ(primitives[0].vertices[0].y, 0.5);
}

} // namespace
