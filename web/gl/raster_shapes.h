// What OpenGL rasterises for the shapes WebGL cannot draw itself, as quads
// in window pixels: square points of any size and aliased wide lines. A
// triangle becomes a quad with its last corner repeated, so one stream of
// quads carries everything in the order it was drawn.
#pragma once

#include "web/gl/window_vertex.h"

// A point of the given size: a square of the size rounded to whole pixels,
// centred on the pixel corner (even sizes) or pixel centre (odd sizes)
// nearest to the vertex.
Quad pointSquare(const WindowVertex &centre, float size);
// An aliased line of the given width (rounded to whole pixels): an x-major
// line widened vertically, a y-major line horizontally, a parallelogram
// from end to end. Its colour runs from a's to b's.
Quad wideLine(const WindowVertex &a, const WindowVertex &b, float width);
Quad triangleQuad(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c);
