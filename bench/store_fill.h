// Filling the drawing the way a user would, through the program's own press
// and Enter handlers, with Triangles primitives laid out for the current
// window size. Used by the microbenchmarks and the frame benchmark.
#pragma once

enum class TriangleLayout {
    // Triangles of about a sixtieth of the window's side, side by side.
    Small,
    // Triangles over about a quarter of the window each, all overlapping.
    Large,
};

// One left press at window pixel (x, y), and the Enter key.
void pressAt(int x, int y);
void pressEnter();

// Empties the drawing, then finishes primitiveTotal primitives of
// verticesEach vertices (at most 100 each).
void fillStore(int primitiveTotal, int verticesEach, TriangleLayout layout);
