// The two option tables (kinds of primitive, colours of vertices) with their
// row counts, and the row currently selected in each. Editing reads a row's
// value when it starts a primitive or adds a vertex; the menus are generated
// from the tables and write the selections.
#pragma once

#include "sketch/packed_color.h"

struct MenuOption {
    const char *label;
    int value;
};

constexpr int kPrimitiveOptionCount = 3;
constexpr int kColorOptionCount = 3;

extern const MenuOption primitiveOptions[kPrimitiveOptionCount];
extern const MenuOption colorOptions[kColorOptionCount];

// Row indices into the tables above, not modes or colours.
extern int selectedPrimitive;
extern int selectedColor;

// The value of the selected row, looked up at the moment it is used.
int selectedPrimitiveMode();
PackedColor selectedPackedColor();
