// The window's size and shape, the orthographic view fitted to it, and the
// inverse of that view for pointer positions. onReshape is the GLUT reshape
// handler; window creation reads the initial size; editing maps presses
// through windowToWorld.
#pragma once

constexpr int kInitialWindowWidth = 512;
constexpr int kInitialWindowHeight = 512;

extern int windowWidth;
extern int windowHeight;
// windowHeight / windowWidth: below 1 the window is wider than tall.
extern double aspectRatio;

struct WorldPoint {
    double x;
    double y;
};

void onReshape(int w, int h);

// Window pixel (origin top-left, y downwards) to the world point under it,
// for the current window size.
WorldPoint windowToWorld(int x, int y);
