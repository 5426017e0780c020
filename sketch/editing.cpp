// Editing the drawing. A left press starts a primitive when none is in
// progress, adds a vertex under the pointer, or finishes a primitive that is
// already full; Enter finishes the primitive in progress; Clear empties the
// drawing but leaves the selections and the rotation alone.
#include "sketch/editing.h"

#include "sketch/options.h"
#include "sketch/primitive_store.h"
#include "view/view_state.h"

#include <GL/glut.h>

namespace {

void finishPrimitive() {
    primitiveCount += 1;
    editing = false;
    glutPostRedisplay();
}

} // namespace

void onMouse(int button, int state, int x, int y) {
    if (button != GLUT_LEFT_BUTTON || state != GLUT_DOWN) {
        return;
    }
    if (!editing) {
        if (primitiveCount >= kMaxPrimitives) {
            return;
        }
        primitives[primitiveCount].mode = static_cast<GLenum>(selectedPrimitiveMode());
        editing = true;
    }
    Primitive &primitive = primitives[primitiveCount];
    const int n = primitive.vertexCount;
    if (n >= kMaxVertices) {
        finishPrimitive();
        return;
    }
    const WorldPoint point = windowToWorld(x, y);
    primitive.vertices[n] = Vertex{point.x, point.y, selectedPackedColor()};
    primitive.vertexCount = n + 1;
    glutPostRedisplay();
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (key == kEnterKey && editing) {
        finishPrimitive();
    }
}

void clearSketch() {
    const int liveCount = primitiveCount + (editing ? 1 : 0);
    for (int i = 0; i < liveCount; ++i) {
        primitives[i].vertexCount = 0;
    }
    primitiveCount = 0;
    editing = false;
    glutPostRedisplay();
}
