// The window, the wiring of GLUT's events to the handlers, and the fixed
// OpenGL state. The OpenGL calls act on the window's rendering context, so
// initGL runs after initWindow.
#include "app/startup.h"

#include "app/menus.h"
#include "sketch/editing.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/glut.h>

namespace {

constexpr const char *kWindowTitle = "Trianglade";
constexpr int kWindowX = 0;
constexpr int kWindowY = 0;
constexpr unsigned int kDisplayMode = GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB;
constexpr float kPointSize = 10.0F;
constexpr float kLineWidth = 5.0F;

static_assert(kDisplayMode == 18, "double-buffered RGB with a depth buffer");

} // namespace

void startUp(int *argc, char **argv) {
    // GLUT takes the options it knows (-display, ...) from the command line.
    glutInit(argc, argv);
    initWindow();
    registerCallbacks();
    createMenus();
    initGL();
}

void initWindow() {
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(kWindowX, kWindowY);
    glutInitDisplayMode(kDisplayMode);
    glutCreateWindow(kWindowTitle);
}

void registerCallbacks() {
    glutReshapeFunc(onReshape);
    glutDisplayFunc(onDisplay);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecial);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);
    glutIdleFunc(onIdle);
}

void initGL() {
    glClearColor(1.0F, 1.0F, 1.0F, 1.0F);
    glClearDepth(1.0);
    glPointSize(kPointSize);
    glLineWidth(kLineWidth);
    glEnable(GL_DEPTH_TEST);
}

// Special keys, motion and idle time reach the program and change nothing.
void onSpecial(int /*key*/, int /*x*/, int /*y*/) {}
void onMotion(int /*x*/, int /*y*/) {}
void onPassiveMotion(int /*x*/, int /*y*/) {}
void onIdle() {}
