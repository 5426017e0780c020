// How presses, Enter and Clear change the drawing. onMouse and onKeyboard
// are GLUT handlers registered at start-up; clearSketch is the menu's
// "Clear" command.
#pragma once

constexpr unsigned char kEnterKey = 13;

void onMouse(int button, int state, int x, int y);
void onKeyboard(unsigned char key, int x, int y);
void clearSketch();
