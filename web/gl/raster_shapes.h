// What OpenGL rasterises for the shapes WebGL cannot draw itself, as quads
// in window pixels: square points of any size and aliased wide lines, each
// clipped as OpenGL clips it (the GPU clips only the quads it is given). A
// triangle becomes a quad with its last corner repeated, so one stream of
// quads carries everything in the order it was drawn.
#pragma once

#include "web/gl/window_vertex.h"

// The largest point and line the layer draws, in page pixels, as Mesa's
// software renderer has them: a larger size is drawn at this one.
constexpr float kLargestPointSize = 255.0F;
constexpr float kLargestLineWidth = 255.0F;

// A point of the given size: a square of the size rounded to whole pixels,
// centred on the pixel corner (even sizes) or pixel centre (odd sizes)
// nearest to the vertex.
Quad pointSquare(const WindowVertex &centre, float size);
// An aliased line of the given width (rounded to whole pixels): an x-major
// line widened vertically, a y-major line horizontally, a parallelogram
// from end to end. Its colour runs from a's to b's.
Quad wideLine(const WindowVertex &a, const WindowVertex &b, float width);
// The part of the window OpenGL clips points and lines to: the viewport,
// in device pixels.
struct ClipRectangle {
    float left;
    float bottom;
    float right;
    float top;
};
// Whether OpenGL draws a point: only when its vertex lies in the viewport
// and between the near and far planes (window depth -1 to 1), however far
// its square would reach into the viewport.
bool pointDrawn(const WindowVertex &centre, const ClipRectangle &clip);
// Cuts the line a-b to its part in the viewport and between the near and
// far planes, the depth and colour taken along it at a new end; false when
// no part of it is inside. OpenGL
// clips a line before it widens it, so a wide line leaving the window
// ends at its edge and none of its width beyond reaches back in.
bool clipLine(WindowVertex &a, WindowVertex &b, const ClipRectangle &clip);
Quad triangleQuad(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c);
