// The option tables and the current selections. Both selections start at
// row 0: red triangles.
#include "sketch/options.h"

#include <GL/glut.h>

const MenuOption primitiveOptions[kPrimitiveOptionCount] = {
    {"Triangles", GL_TRIANGLES},
    {"Triangle Strip", GL_TRIANGLE_STRIP},
    {"Triangle Fan", GL_TRIANGLE_FAN},
};

const MenuOption colorOptions[kColorOptionCount] = {
    {"Red", 0xFF0000},
    {"Green", 0x00FF00},
    {"Blue", 0x0000FF},
};

int selectedPrimitive = 0;
int selectedColor = 0;

int selectedPrimitiveMode() { return primitiveOptions[selectedPrimitive].value; }

PackedColor selectedPackedColor() { return static_cast<PackedColor>(colorOptions[selectedColor].value); }
