// Start-up steps, in the order main runs them: initWindow, registerCallbacks,
// (the menus, app/menus.h), initGL. Also the four handlers that receive
// special keys, pointer motion and idle time and ignore them.
#pragma once

void initWindow();
void registerCallbacks();
void initGL();

void onSpecial(int key, int x, int y);
void onMotion(int x, int y);
void onPassiveMotion(int x, int y);
void onIdle();
