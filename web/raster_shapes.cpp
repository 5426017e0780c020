// Points and wide lines as quads. Their long edges fall on pixel centres
// whenever a line runs straight along a row or a column, and OpenGL leaves
// the choice of such a pixel to the rasteriser; each shape is moved by a
// fraction of a pixel, well above the GPU's subpixel precision and well
// below anything visible, so that every GPU picks the pixels the desktop
// driver picks.
#include "web/raster_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// A horizontal line at pixel corner y covers the rows whose centres lie
// between y - 2.5 and y + 2.5; the desktop driver takes the lower tie row
// (window y counts upwards) and leaves the upper one, likewise the left
// tie column of a vertical line.
constexpr float kTieShift = 1.0F / 64.0F;
constexpr float kXMajorTieShift = -kTieShift;
constexpr float kYMajorTieShift = -kTieShift;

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
        const float below = -half + kXMajorTieShift;
        const float above = half + kXMajorTieShift;
        return Quad{
            {moved(a, 0.0F, below), moved(b, 0.0F, below), moved(b, 0.0F, above), moved(a, 0.0F, above)}};
    }
    const float left = -half + kYMajorTieShift;
    const float right = half + kYMajorTieShift;
    return Quad{{moved(a, left, 0.0F), moved(a, right, 0.0F), moved(b, right, 0.0F), moved(b, left, 0.0F)}};
}

Quad triangleQuad(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c) {
    return Quad{{a, b, c, c}};
}
