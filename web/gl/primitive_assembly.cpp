// Each mode's rule for which vertices make a shape. A strip's odd
// triangles swap their first two vertices, so that every triangle of a
// strip keeps the winding of the first; a fan's triangles share the first
// vertex.
#include "web/gl/primitive_assembly.h"

namespace {

Shape nothing() { return Shape{ShapeKind::kNone, {}}; }

Shape point(const WindowVertex &a) { return Shape{ShapeKind::kPoint, {a, a, a}}; }
Shape line(const WindowVertex &a, const WindowVertex &b) { return Shape{ShapeKind::kLine, {a, b, b}}; }
Shape triangle(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c) {
    return Shape{ShapeKind::kTriangle, {a, b, c}};
}

Shape shapeOf(const Assembly &assembly, const WindowVertex &vertex) {
    const int index = assembly.count; // of this vertex, from 0
    switch (assembly.mode) {
    case GL_POINTS:
        return point(vertex);
    case GL_LINES:
        return index % 2 == 1 ? line(assembly.newer, vertex) : nothing();
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        return index >= 1 ? line(assembly.newer, vertex) : nothing();
    case GL_TRIANGLES:
        return index % 3 == 2 ? triangle(assembly.older, assembly.newer, vertex) : nothing();
    case GL_TRIANGLE_STRIP:
        if (index < 2) {
            return nothing();
        }
        return index % 2 == 0 ? triangle(assembly.older, assembly.newer, vertex)
                              : triangle(assembly.newer, assembly.older, vertex);
    case GL_TRIANGLE_FAN:
        return index >= 2 ? triangle(assembly.first, assembly.newer, vertex) : nothing();
    default:
        return nothing();
    }
}

} // namespace

Assembly startAssembly(GLenum mode) { return Assembly{mode, 0, {}, {}, {}}; }

Shape assembleVertex(Assembly &assembly, const WindowVertex &vertex) {
    const Shape shape = shapeOf(assembly, vertex);
    if (assembly.count == 0) {
        assembly.first = vertex;
    }
    assembly.older = assembly.newer;
    assembly.newer = vertex;
    assembly.count += 1;
    return shape;
}

Shape finishAssembly(const Assembly &assembly) {
    if (assembly.mode == GL_LINE_LOOP && assembly.count >= 2) {
        return line(assembly.newer, assembly.first);
    }
    return nothing();
}
