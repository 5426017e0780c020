// The view: the shorter side of the window spans world -1 to 1, the longer
// side grows with the window's proportions, and the origin sits at the
// centre. Reshape sets the projection; windowToWorld is its exact inverse,
// so a press lands under the pointer at any window shape.
#include "view/view_state.h"

#include <GL/glut.h>

namespace {

constexpr double kNearPlane = 0.0;
constexpr double kFarPlane = 10.0;

} // namespace

int windowWidth = kInitialWindowWidth;
int windowHeight = kInitialWindowHeight;
double aspectRatio = static_cast<double>(kInitialWindowHeight) / kInitialWindowWidth;

void onReshape(int w, int h) {
    // A minimised window reports a zero size. There is nothing to see then,
    // so the view keeps the last real size rather than divide by zero; the
    // next real reshape sets everything as usual.
    if (w <= 0 || h <= 0) {
        return;
    }
    windowWidth = w;
    windowHeight = h;
    aspectRatio = static_cast<double>(h) / w;

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (aspectRatio < 1.0) {
        glOrtho(-1.0 / aspectRatio, 1.0 / aspectRatio, -1.0, 1.0, kNearPlane, kFarPlane);
    } else {
        glOrtho(-1.0, 1.0, -aspectRatio, aspectRatio, kNearPlane, kFarPlane);
    }
    // The projection stays selected; the modelview matrix carries the
    // rotation and is left alone.
}

WorldPoint windowToWorld(int x, int y) {
    const int upY = windowHeight - y;
    const double px = x;
    const double py = upY;
    const double width = windowWidth;
    const double height = windowHeight;
    if (aspectRatio < 1.0) {
        return WorldPoint{(2.0 * px - width) / height, 2.0 * py / height - 1.0};
    }
    return WorldPoint{2.0 * px / width - 1.0, (2.0 * py - height) / width};
}
