// Rotation. Each tick multiplies the modelview matrix by a 10 degree turn
// about the z axis, so the accumulated turn lives only in that matrix;
// nothing ever resets it. Stopping does not withdraw the tick already
// armed (GLUT cannot), so the drawing turns one more step after "Rotate"
// switches it off.
//
// At most one tick is in flight: switching back on while the last tick is
// still armed lets that tick carry on the chain instead of arming a second
// one, which would double the speed.
#include "view/rotation.h"

#include <GL/glut.h>

bool rotating = false;

namespace {

bool tickArmed = false;

void armTick() {
    tickArmed = true;
    glutTimerFunc(timerInterval, onTimer, kTickValue);
}

} // namespace

void toggleRotation() {
    if (rotating) {
        rotating = false;
        return;
    }
    rotating = true;
    if (!tickArmed) {
        armTick();
    }
}

void onTimer(int value) {
    if (value != kTickValue) {
        return;
    }
    tickArmed = false;
    // Reshape leaves the projection selected, so select the modelview here.
    glMatrixMode(GL_MODELVIEW);
    glRotatef(kRotationStep, 0.0F, 0.0F, 1.0F);
    glutPostRedisplay();
    if (rotating) {
        armTick();
    }
}
