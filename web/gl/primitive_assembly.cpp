// Each mode's rule for which vertices make a shape. A strip's odd
// triangles swap their first two vertices, so that every triangle of a
// strip keeps the winding of the first; a fan's triangles share the first
// vertex. A quad (v0, v1, v2, v3) is split along v0-v2, a quad strip's
// quad (v0, v1, v3, v2) along v0-v3, and a polygon into a fan about its
// first vertex, each (v[i - 1], v[i], v0), as Mesa splits them when both faces are filled (it
// decides how smooth colours blend across the quad, and which face each
// half shows); when a face is drawn as lines or points, Mesa splits a quad
// along v1-v3, as (v0, v1, v3) and (v1, v2, v3), and a quad strip's quad
// along v1-v2, as (v2, v0, v1) and (v2, v1, v3). A polygon's closing edge
// is known only at glEnd. Too few vertices for a mode's shape make nothing.
#include "web/gl/primitive_assembly.h"

#include <algorithm>

namespace {

Shape nothing() { return Shape{ShapeKind::kNone, {}, 0, false}; }

Shape point(const WindowVertex &a) { return Shape{ShapeKind::kPoint, {a, a, a}, 0, false}; }
Shape line(const WindowVertex &a, const WindowVertex &b) {
    return Shape{ShapeKind::kLine, {a, b, b}, 0, false};
}
Shape triangle(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c, int edges = kAllEdges,
               bool filled = true) {
    return Shape{ShapeKind::kTriangle, {a, b, c}, edges, filled};
}

Shapes one(const Shape &shape) {
    return shape.kind == ShapeKind::kNone ? Shapes{0, {}} : Shapes{1, {shape, nothing()}};
}

// A convex quad given in order around it, split along a-c.
Shapes quad(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c, const WindowVertex &d) {
    return Shapes{2,
                  {triangle(a, b, c, kEdgeFrom0 | kEdgeFrom1), triangle(a, c, d, kEdgeFrom1 | kEdgeFrom2)}};
}

// The same two triangles of a quad, as Mesa's pipeline for faces drawn as
// lines or points makes them: (a, b, d) and (b, c, d).
Shapes quadUnfilled(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c,
                    const WindowVertex &d) {
    return Shapes{2,
                  {triangle(a, b, d, kEdgeFrom0 | kEdgeFrom2), triangle(b, c, d, kEdgeFrom0 | kEdgeFrom1)}};
}

// A quad strip's quad (a, b, d, c) so split: (c, a, b) and (c, b, d).
Shapes stripQuadUnfilled(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c,
                         const WindowVertex &d) {
    return Shapes{2,
                  {triangle(c, a, b, kEdgeFrom0 | kEdgeFrom1), triangle(c, b, d, kEdgeFrom1 | kEdgeFrom2)}};
}

Shapes shapesOf(const Assembly &assembly, const WindowVertex &vertex) {
    const int index = assembly.count; // of this vertex, from 0
    const WindowVertex &latest = assembly.earlier[0];
    const WindowVertex &before = assembly.earlier[1];
    const WindowVertex &third = assembly.earlier[2];
    switch (assembly.mode) {
    case GL_POINTS:
        return one(point(vertex));
    case GL_LINES:
        return one(index % 2 == 1 ? line(latest, vertex) : nothing());
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        return one(index >= 1 ? line(latest, vertex) : nothing());
    case GL_TRIANGLES:
        return one(index % 3 == 2 ? triangle(before, latest, vertex) : nothing());
    case GL_TRIANGLE_STRIP:
        if (index < 2) {
            return one(nothing());
        }
        return one(index % 2 == 0 ? triangle(before, latest, vertex) : triangle(latest, before, vertex));
    case GL_TRIANGLE_FAN:
        return one(index >= 2 ? triangle(assembly.first, latest, vertex) : nothing());
    case GL_QUADS:
        if (index % 4 != 3) {
            return one(nothing());
        }
        return assembly.unfilled ? quadUnfilled(third, before, latest, vertex)
                                 : quad(third, before, latest, vertex);
    case GL_QUAD_STRIP:
        if (index < 3 || index % 2 == 0) {
            return one(nothing());
        }
        return assembly.unfilled ? stripQuadUnfilled(third, before, latest, vertex)
                                 : quad(third, before, vertex, latest);
    case GL_POLYGON:
        // (v[i - 1], v[i], v0), as Mesa orders a polygon's triangles.
        return one(index >= 2
                       ? triangle(latest, vertex, assembly.first, kEdgeFrom0 | (index == 2 ? kEdgeFrom2 : 0))
                       : nothing());
    default:
        return one(nothing());
    }
}

} // namespace

Assembly startAssembly(GLenum mode, bool unfilled) { return Assembly{mode, unfilled, 0, {}, {}}; }

Shapes assembleVertex(Assembly &assembly, const WindowVertex &vertex) {
    const Shapes shapes = shapesOf(assembly, vertex);
    if (assembly.count == 0) {
        assembly.first = vertex;
    }
    assembly.earlier[2] = assembly.earlier[1];
    assembly.earlier[1] = assembly.earlier[0];
    assembly.earlier[0] = vertex;
    assembly.count += 1;
    return shapes;
}

Shape finishAssembly(const Assembly &assembly) {
    if (assembly.mode == GL_LINE_LOOP && assembly.count >= 2) {
        return line(assembly.earlier[0], assembly.first);
    }
    if (assembly.mode == GL_POLYGON && assembly.count >= 3) {
        return triangle(assembly.earlier[1], assembly.earlier[0], assembly.first, kEdgeFrom1, false);
    }
    return nothing();
}

// A line strip's or a loop's segment is numbered by the vertex it starts
// from (the loop's closing one, from the last back to the first, comes
// last); a strip's or a fan's triangle by its newest vertex, two on from
// the first triangle's; the rest by their lowest vertex.
int elementOf(GLenum mode, const int *corners) {
    const int lowest = std::min({corners[0], corners[1], corners[2]});
    switch (mode) {
    case GL_POINTS:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        return corners[0];
    case GL_LINES:
    case GL_QUAD_STRIP:
        return lowest / 2;
    case GL_TRIANGLES:
        return lowest / 3;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
        return std::max({corners[0], corners[1], corners[2]}) - 2;
    case GL_QUADS:
        return lowest / 4;
    default:
        return 0; // a polygon is one
    }
}
