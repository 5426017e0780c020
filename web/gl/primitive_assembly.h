// Primitive assembly: the vertices of one glBegin/glEnd, fed one at a time,
// come out as the points, lines and triangles OpenGL makes of them, in
// OpenGL's order, for all ten modes of OpenGL 1.1. A quad, a quad strip's
// quad and a polygon come out as triangles that each know which of their
// edges lie on the polygon's boundary, so that one drawn as lines shows its
// own edges and one drawn as points its own corners, never the diagonals
// it is split along. Only the last few vertices are kept, so a begin/end
// of any length needs no storage beyond this record.
#pragma once

#include "web/gl/window_vertex.h"

#include <GL/gl.h>

enum class ShapeKind { kNone, kPoint, kLine, kTriangle };

// A triangle's edges, by the corner each starts from: corner 0 to 1, 1 to
// 2, 2 to 0.
constexpr int kEdgeFrom0 = 1;
constexpr int kEdgeFrom1 = 2;
constexpr int kEdgeFrom2 = 4;
constexpr int kAllEdges = kEdgeFrom0 | kEdgeFrom1 | kEdgeFrom2;
// The order a triangle drawn as lines draws its edges in, by the corner
// each starts from: the edge back to the first corner, then the other
// two, as Mesa draws them.
constexpr int kLinesOrder[3] = {2, 0, 1};

struct Shape {
    ShapeKind kind;
    WindowVertex vertex[3];
    int edges;   // of a triangle: those on its polygon's boundary
    bool filled; // a triangle's own area; a polygon's closing edge has none
};

// A quad's vertex completes two triangles; any other vertex one shape at
// most.
struct Shapes {
    int count;
    Shape shape[2];
};

struct Assembly {
    GLenum mode;
    bool unfilled;           // a face is drawn as lines or points
    int count;               // vertices fed so far
    WindowVertex first;      // fans, polygons and line loops go back to it
    WindowVertex earlier[3]; // the vertices before this one, the latest first
};

// A quad and a quad strip's quad are split along another diagonal when a
// face is drawn as lines or points, as Mesa splits them then.
Assembly startAssembly(GLenum mode, bool unfilled = false);
Shapes assembleVertex(Assembly &assembly, const WindowVertex &vertex);
// The shape glEnd completes: the closing line of a line loop, the closing
// edge of a polygon.
Shape finishAssembly(const Assembly &assembly);
// OpenGL's number, from 0, of the point, line or polygon in its glBegin
// that a shape of the mode belongs to (a quad's two halves are one quad),
// from the numbers of the shape's three corners among the glBegin's
// vertices, corner for corner (a point's corners are its vertex, a line's
// its ends and its last end again).
int elementOf(GLenum mode, const int *corners);
