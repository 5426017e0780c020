// Point-in-quad by edge functions over the pixel centres of the quad's
// bounding box.
#include "tests/layer/coverage.h"

#include <algorithm>
#include <cmath>

namespace {

double edge(const WindowVertex &a, const WindowVertex &b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Inside every outer edge of the convex quad, taken counter-clockwise: the
// diagonal that splits it into two triangles is no edge, and a triangle's
// repeated corner makes an edge of no length, which is skipped. A centre
// on an edge is in when the edge runs downwards (a left edge) or, level,
// to the right (a bottom edge).
bool insideQuad(const Quad &quad, double x, double y) {
    double twiceArea = 0.0;
    for (int i = 0; i < 4; ++i) {
        const WindowVertex &a = quad.corner[i];
        const WindowVertex &b = quad.corner[(i + 1) % 4];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    const int step = twiceArea >= 0.0 ? 1 : 3; // 3 walks the corners backwards
    for (int i = 0, at = 0; i < 4; ++i, at = (at + step) % 4) {
        const WindowVertex &a = quad.corner[at];
        const WindowVertex &b = quad.corner[(at + step) % 4];
        if (a.x == b.x && a.y == b.y) {
            continue;
        }
        const double side = edge(a, b, x, y);
        const bool leftOrBottom = b.y < a.y || (b.y == a.y && b.x > a.x);
        if (side < 0.0 || (side == 0.0 && !leftOrBottom)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::set<Pixel> coveredPixels(const Quad &quad) {
    float left = quad.corner[0].x;
    float right = left;
    float bottom = quad.corner[0].y;
    float top = bottom;
    for (const WindowVertex &corner : quad.corner) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    std::set<Pixel> pixels;
    for (int y = static_cast<int>(std::floor(bottom)) - 1; y <= static_cast<int>(std::ceil(top)); ++y) {
        for (int x = static_cast<int>(std::floor(left)) - 1; x <= static_cast<int>(std::ceil(right)); ++x) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            if (insideQuad(quad, cx, cy)) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

std::set<Pixel> pixelBlock(int x0, int y0, int x1, int y1) {
    std::set<Pixel> pixels;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            pixels.insert({x, y});
        }
    }
    return pixels;
}
