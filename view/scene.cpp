// Scene drawing. Every live primitive is sent newest first as three passes:
// black dots and (once finished) a black outline at z = 0, then its fill in
// the vertices' own colours at z = -1. With the depth test at GL_LESS this
// puts every dot and outline in front of every fill, and where fills
// overlap the newer one, drawn first, wins.
#include "view/scene.h"

#include "sketch/packed_color.h"
#include "sketch/primitive_store.h"

#include <GL/glut.h>

namespace {

constexpr double kMarkDepth = 0.0;
constexpr double kFillDepth = -1.0;

} // namespace

void drawDots(const Primitive &primitive) {
    glBegin(GL_POINTS);
    for (int i = 0; i < primitive.vertexCount; ++i) {
        const Vertex &vertex = primitive.vertices[i];
        glColor3d(0.0, 0.0, 0.0);
        glVertex3d(vertex.x, vertex.y, kMarkDepth);
    }
    glEnd();
}

void drawOutline(const Primitive &primitive) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(primitive.mode);
    for (int i = 0; i < primitive.vertexCount; ++i) {
        const Vertex &vertex = primitive.vertices[i];
        glColor3d(0.0, 0.0, 0.0);
        glVertex3d(vertex.x, vertex.y, kMarkDepth);
    }
    glEnd();
}

void drawFill(const Primitive &primitive) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(primitive.mode);
    for (int i = 0; i < primitive.vertexCount; ++i) {
        const Vertex &vertex = primitive.vertices[i];
        const RgbColor color = unpackColor(vertex.color);
        glColor3d(color.red, color.green, color.blue);
        glVertex3d(vertex.x, vertex.y, kFillDepth);
    }
    glEnd();
}

void onDisplay() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int liveCount = primitiveCount + (editing ? 1 : 0);
    for (int i = liveCount - 1; i >= 0; --i) {
        const Primitive &primitive = primitives[i];
        drawDots(primitive);
        if (i < primitiveCount) {
            drawOutline(primitive);
        }
        drawFill(primitive);
    }
    glutSwapBuffers();
}
