// Frames of the program's own drawing through the layer, recorded as the
// page records them: the program's state as start-up and a reshape leave
// it, its handlers for presses, Enter and the menus' choices, and one
// frame (its display handler between the record's start and the swap).
#pragma once

#include "web/gl/frame_record.h"

#include <string>
#include <vector>

// An empty drawing, red triangles chosen, the layer and its records as a
// new page has them, then the program's fixed OpenGL state and a reshape
// to 512 x 512, made as the program makes them.
void startProgram();
void press(int x, int y);
void pressEnter();
// Rows of the option tables: 0 Triangles, 1 Triangle Strip, 2 Triangle
// Fan; 0 red, 1 green, 2 blue.
void choosePrimitive(int row);
void chooseColor(int row);
void drawFrame();
// On a new drawing: a green strip of four vertices, then a blue fan of
// five over its end, each finished (not yet drawn).
void drawFanOverStrip();
// A call as "glVertex3d(0.5, -1, 0)", numbers shortest, for messages.
std::string callText(const GlCall &call);
// The last frame's calls, as text.
std::vector<std::string> frameTexts();
