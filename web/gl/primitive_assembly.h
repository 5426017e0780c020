// Primitive assembly: the vertices of one glBegin/glEnd, fed one at a time,
// come out as the points, lines and triangles OpenGL makes of them, in
// OpenGL's order. Only the last few vertices are kept, so a begin/end of
// any length needs no storage beyond this record.
#pragma once

#include "web/gl/window_vertex.h"

#include <GL/gl.h>

enum class ShapeKind { kNone, kPoint, kLine, kTriangle };

struct Shape {
    ShapeKind kind;
    WindowVertex vertex[3];
};

struct Assembly {
    GLenum mode;
    int count;          // vertices fed so far
    WindowVertex first; // fans and line loops go back to it
    WindowVertex older; // the two vertices before this one
    WindowVertex newer;
};

// A mode OpenGL 1.1 has that is not a point, line or triangle mode
// (quads, polygons) assembles nothing.
Assembly startAssembly(GLenum mode);
// The shape this vertex completes, if any (kind kNone otherwise).
Shape assembleVertex(Assembly &assembly, const WindowVertex &vertex);
// The shape glEnd completes: the closing line of a line loop.
Shape finishAssembly(const Assembly &assembly);
