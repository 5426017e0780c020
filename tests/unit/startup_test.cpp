// Start-up, step by step as main runs it: the order of the GLUT calls that
// make the window, the eight registrations, the menus and the fixed OpenGL
// state; and the four handlers that ignore their events.
#include "app/startup.h"
#include "sketch/editing.h"
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <string>
#include <vector>

namespace {

using recorder::call;
using StartupTest = ProgramTest;

TEST_F(StartupTest, RunsEveryStepInOrder) {
    // glutInit may rewrite the argument vector, so the arguments are writable arrays rather than
    // string literals, and the list ends in a null pointer as main's does.
    char program[] = "trianglade";
    char option[] = "-display";
    char display[] = ":1";
    char *argv[] = {program, option, display, nullptr};
    int argc = 3;
    startUp(&argc, argv);
    // GLUT's own main loop does not return. Here the call is recorded and comes back, which makes
    // it the last line of the log.
    glutMainLoop();

    const std::vector<std::string> log = recorder::log();
    // GLUT ties these callbacks to the current window, so the registrations must follow
    // glutCreateWindow.
    const std::vector<std::string> beforeMenus = {
        call("glutInit", 3),
        call("glutInitWindowSize", 512, 512),
        call("glutInitWindowPosition", 0, 0),
        call("glutInitDisplayMode", 18),
        call("glutCreateWindow", "Trianglade"),
        call("glutReshapeFunc", onReshape),
        call("glutDisplayFunc", onDisplay),
        call("glutKeyboardFunc", onKeyboard),
        call("glutSpecialFunc", onSpecial),
        call("glutMouseFunc", onMouse),
        call("glutMotionFunc", onMotion),
        call("glutPassiveMotionFunc", onPassiveMotion),
        call("glutIdleFunc", onIdle),
    };
    const std::vector<std::string> afterMenus = {
        call("glClearColor", 1, 1, 1, 1), call("glClearDepth", 1),         call("glPointSize", 10),
        call("glLineWidth", 5),           call("glEnable", GL_DEPTH_TEST), call("glutMainLoop"),
    };
    // Guards the iterator arithmetic below: with a shorter log, the head and tail ranges would
    // overlap or run outside it.
    ASSERT_GE(log.size(), beforeMenus.size() + afterMenus.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(beforeMenus.size())),
              beforeMenus);
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(afterMenus.size()), log.end()),
              afterMenus);

    // Between them, only the menus are built.
    for (auto line = log.begin() + static_cast<long>(beforeMenus.size());
         line != log.end() - static_cast<long>(afterMenus.size()); ++line) {
        // Prefix tests, so "glutAdd" covers both the entries and the submenus. The exact menu tree
        // is left to the menu tests.
        EXPECT_TRUE(line->rfind("glutCreateMenu", 0) == 0 || line->rfind("glutAdd", 0) == 0 ||
                    line->rfind("glutAttachMenu", 0) == 0)
            << *line;
    }
    EXPECT_EQ(recorder::countOf("glutAttachMenu"), 1);
    EXPECT_EQ(primitiveCount, 0);
    EXPECT_FALSE(editing);
}

TEST_F(StartupTest, TheWindowTakesTheViewsSize) {
    // Width and height differ, so swapping them would be noticed. They are set before initWindow
    // because the size is read when that runs.
    windowWidth = 640;
    windowHeight = 480;
    initWindow();
    EXPECT_EQ(recorder::logOf("glutInitWindowSize"),
              (std::vector<std::string>{call("glutInitWindowSize", 640, 480)}));
}

TEST_F(StartupTest, IgnoredEventsChangeNothingAndDrawNothing) {
    press(100, 100);
    press(200, 100);
    recorder::clearLog();
    // A copy and not a reference, so it still holds the old position if a handler moves the
    // vertex.
    const Vertex before = primitives[0].vertices[1];
    for (const int key : {GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_F1, GLUT_KEY_F12, GLUT_KEY_HOME}) {
        onSpecial(key, 10, 10);
    }
    // A primitive is open with two vertices, so motion that dragged the latest vertex or added a
    // new one would show up in the checks below. The second call uses a position outside the
    // window.
    onMotion(300, 300);
    onMotion(-5, 9000);
    onPassiveMotion(12, 34);
    onIdle();
    onIdle();
    EXPECT_EQ(recorder::callCount(), 0);
    EXPECT_TRUE(editing);
    EXPECT_EQ(primitives[0].vertexCount, 2);
    EXPECT_EQ(primitives[0].vertices[1].x, before.x);
    EXPECT_EQ(primitives[0].vertices[1].y, before.y);
}

} // namespace
