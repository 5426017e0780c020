// The fixed-function state as plain data, and begin/end. Each vertex is
// transformed as it arrives (projection times model-view, then the
// viewport), assembled into points, lines and triangles by the mode of its
// glBegin, and each shape is drawn in the polygon mode of the face it
// shows: filled, as its edges in wide lines, or as its corners in points,
// points and lines clipped to the viewport as OpenGL clips them.
// Everything becomes quads in one batch, in the order drawn.
#include "web/gl/fixed_pipeline.h"

#include "web/gl/frame_record.h"
#include "web/gl/matrix.h"
#include "web/gl/primitive_assembly.h"
#include "web/gl/quad_batch.h"
#include "web/gl/raster_shapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

struct Viewport {
    int x;
    int y;
    int width;
    int height;
};

struct PipelineState {
    Matrix projection;
    Matrix modelView;
    GLenum matrixMode;
    float color[4];
    Rgba rgba; // the colour as each vertex carries it
    GLenum frontMode;
    GLenum backMode;
    float pointSize;
    float lineWidth;
    Viewport viewport; // page pixels, as the program gave it
    float clearColor[4];
    float clearDepth;
    bool depthTest;
    float pixelRatio;
};

PipelineState initialState() {
    return PipelineState{identityMatrix(),
                         identityMatrix(),
                         GL_MODELVIEW,
                         {1.0F, 1.0F, 1.0F, 1.0F},
                         {255, 255, 255, 255},
                         GL_FILL,
                         GL_FILL,
                         1.0F,
                         1.0F,
                         {0, 0, 0, 0},
                         {0.0F, 0.0F, 0.0F, 0.0F},
                         1.0F,
                         false,
                         1.0F};
}

PipelineState state = initialState();
// The viewport as four numbers, for the page to read.
int viewportBox[4];

// The viewport's map from normalised device coordinates to window pixels.
struct WindowMap {
    float halfWidth;
    float halfHeight;
    float centreX;
    float centreY;
};

// Set by glBegin for the vertices up to glEnd.
bool inBeginEnd = false;
Assembly assembly{};
Matrix combined{};
DrawState drawState{};
WindowMap windowMap{};
ClipRectangle clipRectangle{};

Matrix &currentMatrix() { return state.matrixMode == GL_PROJECTION ? state.projection : state.modelView; }

int devicePixels(int pagePixels) {
    return static_cast<int>(std::lround(static_cast<float>(pagePixels) * state.pixelRatio));
}

DrawState currentDrawState() {
    const Viewport &page = state.viewport;
    return DrawState{devicePixels(page.x), devicePixels(page.y), devicePixels(page.width),
                     devicePixels(page.height), state.depthTest};
}

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(value, 0.0F, 1.0F) * 255.0F));
}

WindowVertex toWindow(const ClipPoint &clip, Rgba color) {
    const float reciprocal = 1.0F / clip.w;
    return WindowVertex{clip.x * reciprocal * windowMap.halfWidth + windowMap.centreX,
                        clip.y * reciprocal * windowMap.halfHeight + windowMap.centreY, clip.z * reciprocal,
                        color};
}

void drawPoint(const WindowVertex &vertex) {
    if (pointDrawn(vertex, clipRectangle)) {
        appendQuad(pointSquare(vertex, state.pointSize * state.pixelRatio));
    }
}

void drawLine(const WindowVertex &a, const WindowVertex &b) {
    WindowVertex from = a;
    WindowVertex to = b;
    if (clipLine(from, to, clipRectangle)) {
        appendQuad(wideLine(from, to, state.lineWidth * state.pixelRatio));
    }
}

// Counter-clockwise in the window is the front face, as OpenGL starts.
GLenum polygonModeOf(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c) {
    const float twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    return twiceArea >= 0.0F ? state.frontMode : state.backMode;
}

void drawTriangle(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c) {
    switch (polygonModeOf(a, b, c)) {
    case GL_POINT:
        drawPoint(a);
        drawPoint(b);
        drawPoint(c);
        break;
    case GL_LINE:
        drawLine(a, b);
        drawLine(b, c);
        drawLine(c, a);
        break;
    default:
        appendQuad(triangleQuad(a, b, c));
        break;
    }
}

void drawShape(const Shape &shape) {
    switch (shape.kind) {
    case ShapeKind::kPoint:
        drawPoint(shape.vertex[0]);
        break;
    case ShapeKind::kLine:
        drawLine(shape.vertex[0], shape.vertex[1]);
        break;
    case ShapeKind::kTriangle:
        drawTriangle(shape.vertex[0], shape.vertex[1], shape.vertex[2]);
        break;
    case ShapeKind::kNone:
        break;
    }
}

} // namespace

void setDevicePixelRatio(float ratio) { state.pixelRatio = ratio > 0.0F ? ratio : 1.0F; }

const float *currentModelView() { return state.modelView.element; }

const float *currentProjection() { return state.projection.element; }

const int *currentViewport() {
    viewportBox[0] = state.viewport.x;
    viewportBox[1] = state.viewport.y;
    viewportBox[2] = state.viewport.width;
    viewportBox[3] = state.viewport.height;
    return viewportBox;
}

void resetPipeline() {
    flushBatch();
    state = initialState();
    inBeginEnd = false;
}

// NOLINTBEGIN(readability-identifier-naming): OpenGL's own names.

void glBegin(GLenum mode) {
    recordCall({GlFunction::kBegin, mode, 0, {}});
    inBeginEnd = true;
    assembly = startAssembly(mode);
    combined = multiplied(state.projection, state.modelView);
    drawState = currentDrawState();
    const float halfWidth = static_cast<float>(drawState.width) / 2.0F;
    const float halfHeight = static_cast<float>(drawState.height) / 2.0F;
    windowMap = WindowMap{halfWidth, halfHeight, static_cast<float>(drawState.x) + halfWidth,
                          static_cast<float>(drawState.y) + halfHeight};
    clipRectangle = ClipRectangle{static_cast<float>(drawState.x), static_cast<float>(drawState.y),
                                  static_cast<float>(drawState.x + drawState.width),
                                  static_cast<float>(drawState.y + drawState.height)};
    useDrawState(drawState);
}

void glEnd() {
    recordCall({GlFunction::kEnd, 0, 0, {}});
    if (inBeginEnd) {
        drawShape(finishAssembly(assembly));
        inBeginEnd = false;
    }
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    recordCall({GlFunction::kVertex3d, 0, 0, {x, y, z}});
    if (inBeginEnd) {
        drawShape(assembleVertex(assembly, toWindow(transformed(combined, x, y, z), state.rgba)));
    }
}

void glColor3d(GLdouble red, GLdouble green, GLdouble blue) {
    recordCall({GlFunction::kColor3d, 0, 0, {red, green, blue}});
    const float *color = state.color;
    if (color[0] == static_cast<float>(red) && color[1] == static_cast<float>(green) &&
        color[2] == static_cast<float>(blue) && color[3] == 1.0F) {
        return; // the same colour again, as the dots and outlines give it
    }
    state.color[0] = static_cast<float>(red);
    state.color[1] = static_cast<float>(green);
    state.color[2] = static_cast<float>(blue);
    state.color[3] = 1.0F;
    state.rgba = Rgba{channel(state.color[0]), channel(state.color[1]), channel(state.color[2]),
                      channel(state.color[3])};
}

void glPolygonMode(GLenum face, GLenum mode) {
    recordCall({GlFunction::kPolygonMode, face, mode, {}});
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) {
        return;
    }
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) {
        state.frontMode = mode;
    }
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) {
        state.backMode = mode;
    }
}

void glPointSize(GLfloat size) {
    recordCall({GlFunction::kPointSize, 0, 0, {size}});
    if (size > 0.0F) {
        state.pointSize = size;
    }
}

void glLineWidth(GLfloat width) {
    recordCall({GlFunction::kLineWidth, 0, 0, {width}});
    if (width > 0.0F) {
        state.lineWidth = width;
    }
}

void glMatrixMode(GLenum mode) {
    recordCall({GlFunction::kMatrixMode, mode, 0, {}});
    if (mode == GL_PROJECTION || mode == GL_MODELVIEW) {
        state.matrixMode = mode;
    }
}

void glLoadIdentity() {
    recordCall({GlFunction::kLoadIdentity, 0, 0, {}});
    currentMatrix() = identityMatrix();
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearPlane,
             GLdouble farPlane) {
    recordCall({GlFunction::kOrtho, 0, 0, {left, right, bottom, top, nearPlane, farPlane}});
    if (left == right || bottom == top || nearPlane == farPlane) {
        return;
    }
    currentMatrix() = multiplied(currentMatrix(), orthoMatrix(left, right, bottom, top, nearPlane, farPlane));
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    recordCall({GlFunction::kRotatef, 0, 0, {angle, x, y, z}});
    currentMatrix() = multiplied(currentMatrix(), rotationMatrix(angle, x, y, z));
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    recordCall({GlFunction::kViewport,
                0,
                0,
                {static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                 static_cast<double>(height)}});
    if (width >= 0 && height >= 0) {
        state.viewport = Viewport{x, y, width, height};
    }
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    recordCall({GlFunction::kClearColor, 0, 0, {red, green, blue, alpha}});
    state.clearColor[0] = std::clamp(red, 0.0F, 1.0F);
    state.clearColor[1] = std::clamp(green, 0.0F, 1.0F);
    state.clearColor[2] = std::clamp(blue, 0.0F, 1.0F);
    state.clearColor[3] = std::clamp(alpha, 0.0F, 1.0F);
}

void glClearDepth(GLclampd depth) {
    recordCall({GlFunction::kClearDepth, 0, 0, {depth}});
    state.clearDepth = static_cast<float>(std::clamp(depth, 0.0, 1.0));
}

void glEnable(GLenum capability) {
    recordCall({GlFunction::kEnable, capability, 0, {}});
    if (capability == GL_DEPTH_TEST) {
        state.depthTest = true;
    }
}

void glDisable(GLenum capability) {
    recordCall({GlFunction::kDisable, capability, 0, {}});
    if (capability == GL_DEPTH_TEST) {
        state.depthTest = false;
    }
}

void glClear(GLbitfield mask) {
    recordCall({GlFunction::kClear, mask, 0, {}});
    const float *color = state.clearColor;
    clearTarget(ClearRequest{(mask & GL_COLOR_BUFFER_BIT) != 0, (mask & GL_DEPTH_BUFFER_BIT) != 0, color[0],
                             color[1], color[2], color[3], state.clearDepth});
}

void glFlush() {
    recordCall({GlFunction::kFlush, 0, 0, {}});
    flushBatch();
}

// NOLINTEND(readability-identifier-naming)
