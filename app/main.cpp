// Trianglade: place vertices of filled OpenGL triangles, strips and fans
// with the left mouse button; Enter finishes a primitive; the right button's
// menu picks the kind and colour of what comes next, clears, and rotates.
// main only runs start-up and hands over to GLUT's event loop, which never
// returns: GLUT ends the process when the window is closed.
#include "app/startup.h"

#include <GL/glut.h>

int main(int argc, char **argv) {
    startUp(&argc, argv);
    glutMainLoop();
    return 0;
}
