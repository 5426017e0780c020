// The option tables and the current selections. Both selections start at
// row 0: red triangles.
#include "sketch/options.h"

#include <GL/glut.h>

constexpr MenuOption primitiveOptions[kPrimitiveOptionCount] = {
    {"Triangles", GL_TRIANGLES},
    {"Triangle Strip", GL_TRIANGLE_STRIP},
    {"Triangle Fan", GL_TRIANGLE_FAN},
};

constexpr MenuOption colorOptions[kColorOptionCount] = {
    {"Red", 0xFF0000},
    {"Green", 0x00FF00},
    {"Blue", 0x0000FF},
};

// A table with fewer rows than its count would leave an empty row that the
// menu shows and a press uses; more rows do not compile.
namespace {

constexpr bool everyRowFilled(const MenuOption *options, int count) {
    for (int row = 0; row < count; ++row) {
        if (options[row].label == nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

static_assert(everyRowFilled(primitiveOptions, kPrimitiveOptionCount), "a row of primitiveOptions is empty");
static_assert(everyRowFilled(colorOptions, kColorOptionCount), "a row of colorOptions is empty");

int selectedPrimitive = 0;
int selectedColor = 0;

int selectedPrimitiveMode() { return primitiveOptions[selectedPrimitive].value; }

PackedColor selectedPackedColor() { return static_cast<PackedColor>(colorOptions[selectedColor].value); }
