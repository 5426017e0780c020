// Start-up: startUp runs the steps in their order (GLUT's own set-up with the
// command line, initWindow, registerCallbacks, the menus of app/menus.h,
// initGL); main then enters GLUT's loop. Also the four handlers that receive
// special keys, pointer motion and idle time and ignore them.
#pragma once

void startUp(int *argc, char **argv);

void initWindow();
void registerCallbacks();
void initGL();

void onSpecial(int key, int x, int y);
void onMotion(int x, int y);
void onPassiveMotion(int x, int y);
void onIdle();
