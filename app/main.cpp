// Trianglade: place vertices of filled OpenGL triangles, strips and fans
// with the left mouse button; Enter finishes a primitive; the right button's
// menu picks the kind and colour of what comes next, clears, and rotates.
// main only runs the start-up steps and hands over to GLUT's event loop.
#include "app/menus.h"
#include "app/startup.h"

#include <GL/glut.h>

int main(int argc, char **argv) {
    glutInit(&argc, argv);
    initWindow();
    registerCallbacks();
    createMenus();
    initGL();
    glutMainLoop();
    return 0;
}
