// Presses, Enter and Clear against the store: every row of the editing
// state table, the two limits, and the events that must change nothing.
#include "sketch/editing.h"
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"

#include <GL/glut.h>

#include <ostream>
#include <string>

namespace {

using EditingTest = ProgramTest;

// Drives the editing handlers from known starting states and compares the global store, the
// editing flag and the recorded redraw requests with what is expected. In the table test, arrange
// builds a row's state from real presses, happen delivers one event, and the test body checks the
// outcome. The other tests follow longer sequences where slots, coordinates or ignored input
// matter. The fixture resets the program before each test, so no test depends on what another left
// behind.
enum class Event { LeftPress, Enter, Clear };

struct Transition {
    const char *name;
    // Also the index of the slot that the event works on, since finished primitives fill the slots
    // below it.
    int finishedBefore;
    int verticesInProgress; // -1: idle, no primitive in progress
    Event event;
    int finishedAfter;
    bool editingAfter;
    int verticesInSlotAfter; // of slot finishedBefore
    bool redraw;
};

// A test listing shows a row by its name.
// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const Transition &row, std::ostream *out) { *out << row.name; }

void arrange(const Transition &row) {
    addTriangles(row.finishedBefore);
    // Both -1 and 0 would skip this loop; the table uses -1 for idle. A row with 5 presses at x =
    // 10 to 14.
    for (int i = 0; i < row.verticesInProgress; ++i) {
        press(10 + i, 20);
    }
    // The presses and Enters above ask for redraws themselves. Without this clearing they would be
    // counted as the event's own.
    recorder::clearLog();
}

void happen(Event event) {
    switch (event) {
    case Event::LeftPress:
        press(256, 256);
        break;
    case Event::Enter:
        pressEnter();
        break;
    case Event::Clear:
        // Calls the store's clearing directly, so the menu handlers are not part of this test.
        clearSketch();
        break;
    }
}

// Inheriting from EditingTest gives each row the reset in SetUp; the second base supplies
// GetParam.
class EditingTransitionTest : public EditingTest, public ::testing::WithParamInterface<Transition> {};

TEST_P(EditingTransitionTest, FollowsTheStateTable) {
    const Transition &row = GetParam();
    arrange(row);
    happen(row.event);
    EXPECT_EQ(primitiveCount, row.finishedAfter);
    EXPECT_EQ(editing, row.editingAfter);
    // A row that starts at the limit has no slot with this index, so its verticesInSlotAfter is
    // not compared.
    if (row.finishedBefore < kMaxPrimitives) {
        EXPECT_EQ(primitives[row.finishedBefore].vertexCount, row.verticesInSlotAfter);
    }
    // An exact count, so asking twice for a redraw fails as well as not asking.
    EXPECT_EQ(recorder::countOf("glutPostRedisplay"), row.redraw ? 1 : 0);
}

// In EditingPressAdds, two triangles and five presses leave five vertices in slot 2; the event
// makes six and the finished count stays 2. In EditingPressWhenFullFinishes the press raises the
// count from 3 to 4 but slot 3 keeps its kMaxVertices. The names become part of the test names, so
// each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditingTransitionTest,
    ::testing::Values(Transition{"IdlePressStarts", 0, -1, Event::LeftPress, 0, true, 1, true},
                      Transition{"IdlePressAfterSomeStarts", 7, -1, Event::LeftPress, 7, true, 1, true},
                      Transition{"IdlePressAtPrimitiveLimit", kMaxPrimitives, -1, Event::LeftPress,
                                 kMaxPrimitives, false, 0, false},
                      Transition{"EditingPressAdds", 2, 5, Event::LeftPress, 2, true, 6, true},
                      Transition{"EditingPressAddsTheLastVertex", 0, kMaxVertices - 1, Event::LeftPress, 0,
                                 true, kMaxVertices, true},
                      Transition{"EditingPressWhenFullFinishes", 3, kMaxVertices, Event::LeftPress, 4, false,
                                 kMaxVertices, true},
                      Transition{"EditingEnterFinishes", 1, 2, Event::Enter, 2, false, 2, true},
                      Transition{"EditingEnterFinishesTheLastSlot", kMaxPrimitives - 1, 3, Event::Enter,
                                 kMaxPrimitives, false, 3, true},
                      Transition{"IdleEnterDoesNothing", 4, -1, Event::Enter, 4, false, 0, false},
                      Transition{"IdleEnterAtLimitDoesNothing", kMaxPrimitives, -1, Event::Enter,
                                 kMaxPrimitives, false, 0, false},
                      Transition{"EditingClearEmpties", 2, 4, Event::Clear, 0, false, 0, true},
                      Transition{"IdleClearEmpties", 5, -1, Event::Clear, 0, false, 0, true},
                      Transition{"ClearAtLimitEmpties", kMaxPrimitives, -1, Event::Clear, 0, false, 0, true}),
    [](const ::testing::TestParamInfo<Transition> &info) { return std::string(info.param.name); });

TEST_F(EditingTest, FirstPressStartsARedTriangleUnderThePointer) {
    // The reset view is 512 x 512, so this pixel is its centre and should land on (0, 0).
    press(256, 256);
    ASSERT_TRUE(editing);
    EXPECT_EQ(primitiveCount, 0);
    EXPECT_EQ(primitives[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    ASSERT_EQ(primitives[0].vertexCount, 1);
    EXPECT_EQ(primitives[0].vertices[0].x, 0.0);
    EXPECT_EQ(primitives[0].vertices[0].y, 0.0);
    EXPECT_EQ(primitives[0].vertices[0].color, 0xFF0000U);
}

TEST_F(EditingTest, VerticesKeepTheOrderOfThePresses) {
    press(0, 512);
    press(512, 0);
    // Window y grows downward and the sketch's y upward: x = 2 * 128 / 512 - 1 = -0.5 and y = 1 -
    // 2 * 384 / 512 = -0.5. Such fractions are exact in binary, so the checks can use plain
    // equality.
    press(128, 384);
    const Primitive &primitive = primitives[0];
    ASSERT_EQ(primitive.vertexCount, 3);
    EXPECT_EQ(primitive.vertices[0].x, -1.0);
    EXPECT_EQ(primitive.vertices[0].y, -1.0);
    EXPECT_EQ(primitive.vertices[1].x, 1.0);
    EXPECT_EQ(primitive.vertices[1].y, 1.0);
    EXPECT_EQ(primitive.vertices[2].x, -0.5);
    EXPECT_EQ(primitive.vertices[2].y, -0.5);
}

TEST_F(EditingTest, TheFinishingPressAddsNothingAndTheNextPressStartsANewPrimitive) {
    // Filling the last place does not finish the primitive; it takes one more press.
    for (int i = 0; i < kMaxVertices; ++i) {
        press(i, i);
    }
    // A copy, not a reference, so that it still holds the old vertex if the next press overwrites
    // the slot.
    const Vertex last = primitives[0].vertices[kMaxVertices - 1];
    press(300, 300);
    EXPECT_EQ(primitiveCount, 1);
    EXPECT_FALSE(editing);
    EXPECT_EQ(primitives[0].vertexCount, kMaxVertices);
    EXPECT_EQ(primitives[0].vertices[kMaxVertices - 1].x, last.x);
    EXPECT_EQ(primitives[1].vertexCount, 0) << "the finishing press must not spill into the next slot";

    press(256, 256);
    EXPECT_TRUE(editing);
    EXPECT_EQ(primitiveCount, 1);
    ASSERT_EQ(primitives[1].vertexCount, 1);
    EXPECT_EQ(primitives[1].vertices[0].x, 0.0);
}

TEST_F(EditingTest, AtThePrimitiveLimitNothingChangesUntilClear) {
    addTriangles(kMaxPrimitives);
    ASSERT_EQ(primitiveCount, kMaxPrimitives);
    recorder::clearLog();
    // Each press is followed by Enter, so a primitive started by mistake would be finished and
    // show up in the count.
    for (int i = 0; i < 10; ++i) {
        press(50, 50);
        pressEnter();
    }
    EXPECT_EQ(primitiveCount, kMaxPrimitives);
    EXPECT_FALSE(editing);
    EXPECT_EQ(recorder::callCount(), 0) << "no change may ask for a redraw";

    // Clearing is what makes room again: the next press starts in slot 0, not after the old
    // primitives.
    clearSketch();
    press(128, 128);
    EXPECT_TRUE(editing);
    EXPECT_EQ(primitiveCount, 0);
    ASSERT_EQ(primitives[0].vertexCount, 1);
    EXPECT_EQ(primitives[0].vertices[0].x, -0.5);
    EXPECT_EQ(primitives[0].vertices[0].y, 0.5);
}

TEST_F(EditingTest, ClearWhileEditingEmptiesEveryLiveSlotAndLeavesModes) {
    addTriangles(3);
    press(1, 1);
    press(2, 2);
    clearSketch();
    // Slots 0 to 2 hold the finished triangles and slot 3 the one in progress, hence the inclusive
    // bound.
    for (int slot = 0; slot <= 3; ++slot) {
        EXPECT_EQ(primitives[slot].vertexCount, 0) << "slot " << slot;
        EXPECT_EQ(primitives[slot].mode, static_cast<GLenum>(GL_TRIANGLES)) << "slot " << slot;
    }
    press(256, 256);
    EXPECT_EQ(primitiveCount, 0);
    EXPECT_EQ(primitives[0].vertexCount, 1) << "a fresh primitive holds exactly the new vertex";
}

struct IgnoredMouseEvent {
    const char *name;
    int button;
    int state;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const IgnoredMouseEvent &event, std::ostream *out) { *out << event.name; }

class IgnoredMouseTest : public EditingTest, public ::testing::WithParamInterface<IgnoredMouseEvent> {};

// Sends the event twice, first with nothing in progress and then with one vertex placed, because
// the handler could treat the two states differently.
TEST_P(IgnoredMouseTest, ChangesNothingIdleOrEditing) {
    const IgnoredMouseEvent &event = GetParam();
    onMouse(event.button, event.state, 100, 100);
    EXPECT_FALSE(editing);
    EXPECT_EQ(primitives[0].vertexCount, 0);

    press(10, 10);
    // Drops the redraw request of the press above, so that the final count covers the ignored
    // event alone.
    recorder::clearLog();
    onMouse(event.button, event.state, 100, 100);
    EXPECT_TRUE(editing);
    EXPECT_EQ(primitives[0].vertexCount, 1);
    EXPECT_EQ(primitiveCount, 0);
    EXPECT_EQ(recorder::callCount(), 0);
}

// LeftRelease has the right button in the wrong state and MiddlePress the reverse, so a handler
// that checks only one of the two fails a row.
INSTANTIATE_TEST_SUITE_P(Buttons, IgnoredMouseTest,
                         ::testing::Values(IgnoredMouseEvent{"LeftRelease", GLUT_LEFT_BUTTON, GLUT_UP},
                                           IgnoredMouseEvent{"MiddlePress", GLUT_MIDDLE_BUTTON, GLUT_DOWN},
                                           IgnoredMouseEvent{"MiddleRelease", GLUT_MIDDLE_BUTTON, GLUT_UP},
                                           IgnoredMouseEvent{"RightPress", GLUT_RIGHT_BUTTON, GLUT_DOWN},
                                           IgnoredMouseEvent{"RightRelease", GLUT_RIGHT_BUTTON, GLUT_UP},
                                           IgnoredMouseEvent{"WheelUp", 3, GLUT_DOWN},
                                           IgnoredMouseEvent{"WheelDown", 4, GLUT_DOWN}),
                         [](const ::testing::TestParamInfo<IgnoredMouseEvent> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(EditingTest, OnlyCarriageReturnFinishes) {
    press(10, 10);
    press(20, 20);
    recorder::clearLog();
    // 141 is 128 + 13, so it would pass for Enter if the high bit were lost; 10 shows that a line
    // feed is not taken for a carriage return.
    for (const int key : {10, 32, 97, 113, 27, 127, 141}) { // LF, space, a, q, Esc, Del, a high byte
        onKeyboard(static_cast<unsigned char>(key), 5, 5);
        EXPECT_TRUE(editing) << "key " << static_cast<int>(key);
    }
    EXPECT_EQ(recorder::callCount(), 0);
    // The same position as the ignored keys, so only the key code can make the difference.
    onKeyboard(13, 5, 5);
    EXPECT_FALSE(editing);
    EXPECT_EQ(primitiveCount, 1);
    EXPECT_EQ(primitives[0].vertexCount, 2) << "a primitive of two vertices stays in the store";
}

} // namespace
