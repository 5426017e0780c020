// Points and wide lines as quads. A square point's edges fall on pixel
// corners; a line's long edges may pass exactly through pixel centres (a
// line along a row or a column always does), and which of those pixels a
// line takes is then the rasteriser's own rule. The GPUs beneath WebGL
// follow the same rule for triangle edges as the desktop driver does for
// its wide lines (a pixel on the left edge, or on a bottom edge, is in), so
// the quads are the exact parallelograms and nothing is nudged: a nudge
// would turn every near tie of a long line the wrong way.
#include "web/gl/raster_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes are never negative, so rounding half up is floor(size + 0.5).
float wholePixels(float size) { return std::max(1.0F, std::floor(size + 0.5F)); }

// The centre of a point: for an even size a pixel corner, for an odd one a
// pixel centre, the nearest to where the vertex falls.
float pointCentre(float coordinate, bool even) {
    return even ? std::floor(coordinate + 0.5F) : std::floor(coordinate) + 0.5F;
}

WindowVertex moved(const WindowVertex &vertex, float dx, float dy) {
    return WindowVertex{vertex.x + dx, vertex.y + dy, vertex.z, vertex.color};
}

} // namespace

Quad pointSquare(const WindowVertex &centre, float size) {
    const float side = wholePixels(size);
    const float half = side / 2.0F;
    const bool even = static_cast<int>(side) % 2 == 0;
    const WindowVertex middle{pointCentre(centre.x, even), pointCentre(centre.y, even), centre.z,
                              centre.color};
    return Quad{{moved(middle, -half, -half), moved(middle, half, -half), moved(middle, half, half),
                 moved(middle, -half, half)}};
}

Quad wideLine(const WindowVertex &a, const WindowVertex &b, float width) {
    const float half = wholePixels(width) / 2.0F;
    const bool xMajor = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    if (xMajor) {
        return Quad{
            {moved(a, 0.0F, -half), moved(b, 0.0F, -half), moved(b, 0.0F, half), moved(a, 0.0F, half)}};
    }
    return Quad{{moved(a, -half, 0.0F), moved(a, half, 0.0F), moved(b, half, 0.0F), moved(b, -half, 0.0F)}};
}

Quad triangleQuad(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c) {
    return Quad{{a, b, c, c}};
}
