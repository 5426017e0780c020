// Filling the drawing through presses. Vertex v of a primitive is corner
// v % 3 of one of its triangles, so with Triangles primitives every three
// presses make one triangle and a primitive of 100 vertices holds 33 of them
// and one lone dot.
#include "bench/store_fill.h"

#include "sketch/editing.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGridSide = 60;
constexpr double kSmallShare = 0.8;
constexpr double kLargeRadius = 0.45;
constexpr double kTurnPerTriangle = 0.123; // radians, so the large triangles fan out
constexpr double kThirdTurn = 2.0943951023931957;

struct Pixel {
    int x;
    int y;
};

Pixel smallCorner(int triangle, int corner) {
    const double cell = static_cast<double>(std::min(windowWidth, windowHeight)) / kGridSide;
    const int column = triangle % kGridSide;
    const int row = (triangle / kGridSide) % kGridSide;
    const double left = column * cell;
    const double top = row * cell;
    const double size = cell * kSmallShare;
    const double xs[3] = {left, left + size, left + size / 2.0};
    const double ys[3] = {top + size, top + size, top};
    return Pixel{static_cast<int>(xs[corner]), static_cast<int>(ys[corner])};
}

Pixel largeCorner(int triangle, int corner) {
    const double radius = kLargeRadius * std::min(windowWidth, windowHeight);
    const double angle = triangle * kTurnPerTriangle + corner * kThirdTurn;
    return Pixel{static_cast<int>(windowWidth / 2.0 + radius * std::cos(angle)),
                 static_cast<int>(windowHeight / 2.0 + radius * std::sin(angle))};
}

} // namespace

void pressAt(int x, int y) { onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y); }

void pressEnter() { onKeyboard(kEnterKey, 0, 0); }

void fillStore(int primitiveTotal, int verticesEach, TriangleLayout layout) {
    clearSketch();
    const int trianglesEach = (verticesEach + 2) / 3;
    for (int p = 0; p < primitiveTotal; ++p) {
        for (int v = 0; v < verticesEach; ++v) {
            const int triangle = p * trianglesEach + v / 3;
            const int corner = v % 3;
            const Pixel pixel = layout == TriangleLayout::Small ? smallCorner(triangle, corner)
                                                                : largeCorner(triangle, corner);
            pressAt(pixel.x, pixel.y);
        }
        pressEnter();
    }
}
