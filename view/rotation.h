// The timed rotation of the whole drawing. toggleRotation is the menu's
// "Rotate" command; onTimer is the GLUT timer handler it arms.
#pragma once

const int timerInterval = 50; // milliseconds between ticks
constexpr int kTickValue = 1;
constexpr float kRotationStep = 10.0F; // degrees, counter-clockwise

extern bool rotating;

void toggleRotation();
void onTimer(int value);
