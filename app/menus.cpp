// The menus. GLUT adds entries to the menu created last, so each submenu is
// created and filled before the main menu that holds it. Submenu entries
// come from the option tables: the row's label as text, its index as value.
#include "app/menus.h"

#include "sketch/editing.h"
#include "sketch/options.h"
#include "view/rotation.h"

#include <GL/glut.h>

int primitivesMenu = 0;
int colorsMenu = 0;
int mainMenu = 0;

namespace {

int createOptionMenu(void (*handler)(int), const MenuOption *options, int optionCount) {
    const int menu = glutCreateMenu(handler);
    for (int row = 0; row < optionCount; ++row) {
        glutAddMenuEntry(options[row].label, row);
    }
    return menu;
}

bool isRow(int value, int rowCount) { return value >= 0 && value < rowCount; }

} // namespace

void createMenus() {
    primitivesMenu = createOptionMenu(onPrimitivesMenu, primitiveOptions, kPrimitiveOptionCount);
    colorsMenu = createOptionMenu(onColorsMenu, colorOptions, kColorOptionCount);
    mainMenu = glutCreateMenu(onMainMenu);
    glutAddSubMenu("Primitives", primitivesMenu);
    glutAddSubMenu("Colors", colorsMenu);
    glutAddMenuEntry("Clear", kClearCommand);
    glutAddMenuEntry("Rotate", kRotateCommand);
    glutAttachMenu(GLUT_RIGHT_BUTTON);
}

// A value that is not a row of the table is ignored, so no later press
// can look outside it.
void onPrimitivesMenu(int value) {
    if (isRow(value, kPrimitiveOptionCount)) {
        selectedPrimitive = value;
    }
}

void onColorsMenu(int value) {
    if (isRow(value, kColorOptionCount)) {
        selectedColor = value;
    }
}

void onMainMenu(int value) {
    if (value == kClearCommand) {
        clearSketch();
    } else if (value == kRotateCommand) {
        toggleRotation();
    }
}
