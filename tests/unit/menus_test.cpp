// The pop-up menu: the tree GLUT is asked to build, generated from the
// option tables; the selections taking effect only on what comes next and
// surviving Clear; the two commands; values that are not entries.
#include "app/menus.h"
#include "sketch/editing.h"
#include "sketch/options.h"
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/rotation.h"

#include <GL/glut.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using recorder::call;
using MenusTest = ProgramTest;

// GLUT adds entries to the current menu, and glutCreateMenu makes the new menu current, so each
// block of entries must directly follow its own creation. The submenus come first because
// glutAddSubMenu needs the id of a menu that already exists. The main menu comes last, so it is
// still the current one when glutAttachMenu binds it to the right button.
TEST_F(MenusTest, BuildsTheWholeTreeAndAttachesItToTheRightButton) {
    createMenus();
    const std::vector<std::string> expected = {
        call("glutCreateMenu", onPrimitivesMenu),
        call("glutAddMenuEntry", "Triangles", 0),
        call("glutAddMenuEntry", "Triangle Strip", 1),
        call("glutAddMenuEntry", "Triangle Fan", 2),
        call("glutCreateMenu", onColorsMenu),
        call("glutAddMenuEntry", "Red", 0),
        call("glutAddMenuEntry", "Green", 1),
        call("glutAddMenuEntry", "Blue", 2),
        call("glutCreateMenu", onMainMenu),
        call("glutAddSubMenu", "Primitives", 1),
        call("glutAddSubMenu", "Colors", 2),
        call("glutAddMenuEntry", "Clear", 0),
        call("glutAddMenuEntry", "Rotate", 1),
        call("glutAttachMenu", GLUT_RIGHT_BUTTON),
    };
    EXPECT_EQ(recorder::log(), expected);
    // The ids follow the order of creation. The glutAddSubMenu lines above carry the same 1 and 2,
    // so creating the submenus in another order would change both the log and these ids.
    EXPECT_EQ(primitivesMenu, 1);
    EXPECT_EQ(colorsMenu, 2);
    EXPECT_EQ(mainMenu, 3);
    EXPECT_EQ(recorder::menuHandler(primitivesMenu), &onPrimitivesMenu);
    EXPECT_EQ(recorder::menuHandler(colorsMenu), &onColorsMenu);
    EXPECT_EQ(recorder::menuHandler(mainMenu), &onMainMenu);
}

// Each entry of a submenu, chosen, selects the table row whose label it
// shows, and the next press uses that row's value.
TEST_F(MenusTest, EveryPrimitivesEntrySelectsTheRowItShows) {
    createMenus();
    // One row of numeric arguments for each logged call, in call order. The label is not a number,
    // so element 0 of a row is the value GLUT would hand to the menu's handler.
    const std::vector<std::vector<double>> values = recorder::numbersOf("glutAddMenuEntry");
    // An assertion that stops the test, because the loop below indexes these rows without
    // checking.
    ASSERT_GE(values.size(), static_cast<std::size_t>(kPrimitiveOptionCount));
    const GLenum modes[kPrimitiveOptionCount] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    for (int entry = 0; entry < kPrimitiveOptionCount; ++entry) {
        const int value = static_cast<int>(values[static_cast<std::size_t>(entry)][0]);
        recorder::menuHandler(primitivesMenu)(value);
        press(10, 10);
        // Finishing the primitive makes the next press open a new one, so the kind chosen for
        // entry n is found in primitives[n].
        pressEnter();
        EXPECT_EQ(primitives[entry].mode, modes[entry]) << primitiveOptions[entry].label;
    }
}

TEST_F(MenusTest, EveryColorsEntrySelectsTheRowItShows) {
    createMenus();
    const std::vector<std::vector<double>> values = recorder::numbersOf("glutAddMenuEntry");
    ASSERT_GE(values.size(), static_cast<std::size_t>(kPrimitiveOptionCount + kColorOptionCount));
    const PackedColor colors[kColorOptionCount] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int entry = 0; entry < kColorOptionCount; ++entry) {
        // The rows of the colours come after those of the primitives in the log. With three
        // primitive kinds, Green (entry 1) is row 3 + 1 = 4.
        const std::size_t row =
            static_cast<std::size_t>(kPrimitiveOptionCount) + static_cast<std::size_t>(entry);
        const int value = static_cast<int>(values[row][0]);
        recorder::menuHandler(colorsMenu)(value);
        press(10, 10);
        // Enter is not pressed in this loop, so the presses all extend primitive 0 and its vertex
        // n holds the colour of entry n.
        EXPECT_EQ(primitives[0].vertices[entry].color, colors[entry]) << colorOptions[entry].label;
    }
}

// A primitive takes its mode from the press that opens it. Entry 1 is chosen while primitive 0 is
// open, so that one stays GL_TRIANGLES and the strip starts only after Enter.
TEST_F(MenusTest, AKindChosenMidPrimitiveShapesOnlyTheNextOne) {
    press(10, 10);
    onPrimitivesMenu(1);
    press(20, 20);
    EXPECT_EQ(primitives[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    pressEnter();
    press(30, 30);
    EXPECT_EQ(primitives[1].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(primitives[0].mode, static_cast<GLenum>(GL_TRIANGLES));
}

// Unlike the kind, the colour is read at each press. The first two vertices get the starting
// selection, red, and the later two get green and blue within the same primitive.
TEST_F(MenusTest, AColourChosenMidPrimitiveColoursOnlyLaterVertices) {
    press(10, 10);
    press(20, 20);
    onColorsMenu(1);
    press(30, 30);
    onColorsMenu(2);
    press(40, 40);
    const Primitive &primitive = primitives[0];
    ASSERT_EQ(primitive.vertexCount, 4);
    EXPECT_EQ(primitive.vertices[0].color, 0xFF0000U);
    EXPECT_EQ(primitive.vertices[1].color, 0xFF0000U);
    EXPECT_EQ(primitive.vertices[2].color, 0x00FF00U);
    EXPECT_EQ(primitive.vertices[3].color, 0x0000FFU);
}

TEST_F(MenusTest, SelectionsSurviveClear) {
    onPrimitivesMenu(2);
    onColorsMenu(2);
    press(10, 10);
    onMainMenu(kClearCommand);
    EXPECT_EQ(selectedPrimitive, 2);
    EXPECT_EQ(selectedColor, 2);
    // The first press after Clear lands in slot 0 again, and it must use the selections made
    // before the clear.
    press(10, 10);
    EXPECT_EQ(primitives[0].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_EQ(primitives[0].vertices[0].color, 0x0000FFU);
}

TEST_F(MenusTest, ClearEmptiesTheDrawingAndRotateTogglesTheRotation) {
    // The two finished triangles fill slots 0 and 1, and the press opens slot 2. The checks on
    // vertexCount below therefore cover both a finished primitive and the one in progress.
    addTriangles(2);
    press(10, 10);
    onMainMenu(kClearCommand);
    EXPECT_EQ(primitiveCount, 0);
    EXPECT_FALSE(editing);
    EXPECT_EQ(primitives[0].vertexCount, 0);
    EXPECT_EQ(primitives[2].vertexCount, 0);

    recorder::clearLog();
    onMainMenu(kRotateCommand);
    EXPECT_TRUE(rotating);
    // Switching on only arms a tick. The log was emptied just before, so an extra call such as a
    // redraw request would fail this comparison.
    EXPECT_EQ(recorder::log(), (std::vector<std::string>{call("glutTimerFunc", 50, onTimer, 1)}));
    onMainMenu(kRotateCommand);
    EXPECT_FALSE(rotating);
}

// The values must be unknown to all three menus at once. The value 2 is no command of the main
// menu but is a valid entry in both submenus, so it cannot be in the list.
class UnknownValueTest : public MenusTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownValueTest, IsIgnoredByEveryMenu) {
    const int value = GetParam();
    // Both selections start away from 0, so a handler that fell back to the first entry on an
    // unknown value would be noticed.
    onPrimitivesMenu(2);
    onColorsMenu(1);
    addTriangles(1);
    press(10, 10);
    recorder::clearLog();

    onPrimitivesMenu(value);
    onColorsMenu(value);
    onMainMenu(value);
    EXPECT_EQ(selectedPrimitive, 2);
    EXPECT_EQ(selectedColor, 1);
    // primitiveCount covers finished primitives only: the triangle in slot 0 counts, while the
    // open one in slot 1 shows up as editing.
    EXPECT_EQ(primitiveCount, 1);
    EXPECT_TRUE(editing);
    EXPECT_FALSE(rotating);
    EXPECT_EQ(recorder::callCount(), 0);

    // Enter closes slot 1, so the next press opens slot 2 and shows which selections are really in
    // effect.
    pressEnter();
    press(10, 10);
    EXPECT_EQ(primitives[2].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_EQ(primitives[2].vertices[0].color, 0x00FF00U);
}

INSTANTIATE_TEST_SUITE_P(Values, UnknownValueTest, ::testing::Values(-1, 3, 4, 100, INT_MAX, INT_MIN),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // Negating INT_MIN would overflow an int, so the value is widened
                             // first. Test names may not contain a minus sign, hence "minus1" for
                             // -1 and "minus2147483648" for INT_MIN.
                             const long long value = info.param;
                             return value < 0 ? "minus" + std::to_string(-value) : std::to_string(value);
                         });

} // namespace
