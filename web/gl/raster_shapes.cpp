// Points and wide lines as quads. A square point's edges fall on pixel
// corners; a line's long edges may pass exactly through pixel centres (a
// line along a row or a column always does), and which of those pixels a
// line takes is then the rasteriser's own rule. The GPUs beneath WebGL
// follow the same rule for triangle edges as the desktop driver does for
// its wide lines (a pixel on the left edge, or on a bottom edge, is in), so
// the quads are the exact parallelograms and nothing is nudged: a nudge
// would turn every near tie of a long line the wrong way. What lies
// outside the viewport OpenGL clips before it rasterises: a point whose
// vertex is outside is not drawn, and a line is cut at the window's edge
// before it is widened. The GPU clips only the quads, which would keep the
// part of a square or of a line's width that reaches in from outside.
#include "web/gl/raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// A channel a share of the way from one to another; a share a little
// beyond either end (a line's end taken back to a pixel's edge) stays
// within the channel's range.
std::uint8_t between(std::uint8_t from, std::uint8_t to, float share) {
    const float value =
        static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * share;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0F, 255.0F)));
}

// The point a share of the way from a to b, and its depth and colour there.
WindowVertex along(const WindowVertex &a, const WindowVertex &b, float share) {
    return WindowVertex{
        a.x + (b.x - a.x) * share,
        a.y + (b.y - a.y) * share,
        a.z + (b.z - a.z) * share,
        {between(a.color.red, b.color.red, share), between(a.color.green, b.color.green, share),
         between(a.color.blue, b.color.blue, share), between(a.color.alpha, b.color.alpha, share)}};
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

// How far a coordinate lies from the centre of its pixel, 0 to 1/2.
float offCentre(float coordinate) { return std::abs(coordinate - (std::floor(coordinate) + 0.5F)); }

// Along its major axis a line covers the pixels OpenGL's diamond-exit rule
// gives it: a pixel is the line's when the line leaves the pixel's diamond
// (the points within 1/2 of its centre, |dx| + |dy|) on its way. So the
// pixel an end lies in is the line's at the start when the line leaves its
// diamond after the start, and at the end when it leaves it before the
// end; where it leaves depends on how far off the pixel's centre the line
// passes across the major axis. The quad then runs between pixel edges,
// never through a pixel's centre; an end on a pixel's edge (a vertex on the
// window's pixel grid, as a click gives it) is where the quad ends.
Quad wideLine(const WindowVertex &a, const WindowVertex &b, float width) {
    const float half = wholePixels(width) / 2.0F;
    const bool xMajor = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    const float start = xMajor ? a.x : a.y;
    const float end = xMajor ? b.x : b.y;
    const float run = end - start;
    if (run == 0.0F) {
        return Quad{{a, a, a, a}};
    }
    const float startOff = offCentre(xMajor ? a.y : a.x);
    const float endOff = offCentre(xMajor ? b.y : b.x);
    float first = 0.0F;
    float last = 0.0F;
    if (run > 0.0F) {
        const float startPixel = std::floor(start);
        const float endPixel = std::floor(end);
        first = start < startPixel + 1.0F - startOff ? startPixel : startPixel + 1.0F;
        last = end >= endPixel + 1.0F - endOff ? endPixel + 1.0F : endPixel;
        if (last <= first) {
            return Quad{{a, a, a, a}};
        }
    } else {
        const float startPixel = std::ceil(start) - 1.0F;
        const float endPixel = std::ceil(end) - 1.0F;
        first = start > startPixel + startOff ? startPixel + 1.0F : startPixel;
        last = end <= endPixel + endOff ? endPixel : endPixel + 1.0F;
        if (last >= first) {
            return Quad{{a, a, a, a}};
        }
    }
    // The quad from end to end covers the pixels whose centres lie between
    // them; an end is moved only where the rule gives another pixel, and
    // then from that end, so that the quad's long edges keep the line's
    // own slope everywhere else.
    const float exactFirst = run > 0.0F ? std::ceil(start - 0.5F) : std::floor(start + 0.5F);
    const float exactLast = run > 0.0F ? std::ceil(end - 0.5F) : std::floor(end + 0.5F);
    const WindowVertex from = first == exactFirst ? a : along(a, b, (first - start) / run);
    const WindowVertex to = last == exactLast ? b : along(b, a, (last - end) / -run);
    if (xMajor) {
        return Quad{{moved(from, 0.0F, -half), moved(to, 0.0F, -half), moved(to, 0.0F, half),
                     moved(from, 0.0F, half)}};
    }
    return Quad{
        {moved(from, -half, 0.0F), moved(from, half, 0.0F), moved(to, half, 0.0F), moved(to, -half, 0.0F)}};
}

bool pointDrawn(const WindowVertex &centre, const ClipRectangle &clip) {
    return centre.x >= clip.left && centre.x <= clip.right && centre.y >= clip.bottom &&
           centre.y <= clip.top && centre.z >= -1.0F && centre.z <= 1.0F;
}

// Each side of the box (the viewport's four edges, the near and the far
// plane) as the line meets it (Liang and Barsky): the
// share of the way from a to b where the line enters, and where it leaves.
bool clipLine(WindowVertex &a, WindowVertex &b, const ClipRectangle &clip) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    const float towards[6] = {-dx, dx, -dy, dy, -dz, dz};
    const float room[6] = {a.x - clip.left, clip.right - a.x, a.y - clip.bottom,
                           clip.top - a.y,  a.z + 1.0F,       1.0F - a.z};
    float enters = 0.0F;
    float leaves = 1.0F;
    for (int side = 0; side < 6; ++side) {
        if (towards[side] == 0.0F) {
            if (room[side] < 0.0F) {
                return false; // alongside this edge, beyond it
            }
            continue;
        }
        const float share = room[side] / towards[side];
        if (towards[side] < 0.0F) {
            enters = std::max(enters, share);
        } else {
            leaves = std::min(leaves, share);
        }
    }
    if (enters > leaves) {
        return false;
    }
    const WindowVertex from = a;
    if (enters > 0.0F) {
        a = along(from, b, enters);
    }
    if (leaves < 1.0F) {
        b = along(from, b, leaves);
    }
    return true;
}

Quad triangleQuad(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c) {
    return Quad{{a, b, c, c}};
}
