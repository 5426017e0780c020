// The fixed-function state as plain data, and begin/end. Each vertex is
// transformed as it arrives (projection times model-view, then the
// viewport), assembled into points, lines and triangles by the mode of its
// glBegin, and each shape is drawn in the polygon mode of the face it
// shows: filled, as its edges in wide lines, or as its corners in points,
// points and lines clipped to the viewport as OpenGL clips them.
// Everything becomes quads in one batch, in the order drawn. A marking
// replay draws the same quads, each piece in its mark's colour: its
// vertices carry their numbers within the glBegin in their colour, and
// every shape made of them is drawn by the marking's own copy of the
// polygon modes' choices, one test a shape away from the frame's.
#include "web/gl/fixed_pipeline.h"

#include "web/gl/matrix.h"
#include "web/gl/piece_marks.h"
#include "web/gl/primitive_assembly.h"
#include "web/gl/quad_batch.h"
#include "web/gl/raster_shapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Two layers share one file-wide state: the OpenGL functions record their call and then run a
// small internal function, and replayCall runs the same internal functions without recording.
// begin freezes the matrix product, window map, clip rectangle and draw state for its block, so
// matrix and viewport changes made inside a block wait for the next one. Colour, polygon mode,
// point size and line width are read as vertices and shapes arrive. Vertices outside a block are
// dropped, and calls with unusable values leave the state as it was.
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

// What must outlast a block sits in this one struct, so a plain copy is a full snapshot. The block
// variables below are not part of it, which is why setPipelineState also closes an open block.
PipelineState state = initialState();
// The viewport as four numbers, for the page to read.
int viewportBox[4];

// The viewport's map from normalised device coordinates to window pixels.
struct WindowMap {
    // Half sizes, because normalised coordinates span 2, from -1 to 1. With x at 0 and a width of
    // 1024 device pixels, halfWidth and centreX are both 512, so -0.5 lands on -0.5 * 512 + 512 =
    // 256.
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
// A marking replay's: on, and the glBegin being drawn, from 0.
bool marking = false;
int markedBlock = -1;

// Returns a reference, so callers replace the selected matrix in place. matrixMode admits only two
// values, so anything but GL_PROJECTION means the model-view.
Matrix &currentMatrix() { return state.matrixMode == GL_PROJECTION ? state.projection : state.modelView; }

// Rounds to the nearest pixel, halves away from zero: 101 page pixels at a ratio of 1.5 are 151.5,
// which becomes 152.
int devicePixels(int pagePixels) {
    return static_cast<int>(std::lround(static_cast<float>(pagePixels) * state.pixelRatio));
}

DrawState currentDrawState() {
    const Viewport &page = state.viewport;
    return DrawState{devicePixels(page.x), devicePixels(page.y), devicePixels(page.width),
                     devicePixels(page.height), state.depthTest};
}

// Clamping comes first so that a colour outside 0 to 1 saturates instead of overflowing the byte.
// In the default rounding mode 0.5 gives 127.5 and then 128.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(value, 0.0F, 1.0F) * 255.0F));
}

// Divides by w, then applies the window map to x and y only; z stays a normalised coordinate.
// Identity, orthographic and rotation matrices all keep w at 1, so the reciprocal is 1 for the
// matrices these calls can build.
WindowVertex toWindow(const ClipPoint &clip, Rgba color) {
    const float reciprocal = 1.0F / clip.w;
    return WindowVertex{clip.x * reciprocal * windowMap.halfWidth + windowMap.centreX,
                        clip.y * reciprocal * windowMap.halfHeight + windowMap.centreY, clip.z * reciprocal,
                        color};
}

void drawPoint(const WindowVertex &vertex) {
    if (pointDrawn(vertex, clipRectangle)) {
        appendQuad(pointSquare(vertex, std::min(state.pointSize, kLargestPointSize) * state.pixelRatio));
    }
}

void drawLine(const WindowVertex &a, const WindowVertex &b) {
    WindowVertex from = a;
    WindowVertex to = b;
    if (clipLine(from, to, clipRectangle)) {
        appendQuad(wideLine(from, to, std::min(state.lineWidth, kLargestLineWidth) * state.pixelRatio));
    }
}

// Counter-clockwise in the window is the front face, as OpenGL starts.
GLenum polygonModeOf(const WindowVertex &a, const WindowVertex &b, const WindowVertex &c) {
    // The cross product of two edges is positive for a counter-clockwise turn with y upwards.
    // Corners (0, 0), (4, 0), (0, 4) give 4 * 4 - 0 * 0 = 16, a front face. A triangle of zero
    // area counts as front too.
    const float twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    return twiceArea >= 0.0F ? state.frontMode : state.backMode;
}

// A triangle in the polygon mode of the face it shows: its area, or those
// of its edges on its polygon's boundary as lines, or the corners that
// start them as points, in Mesa's order, which decides the pixels where
// lines or points of different colours meet.
void drawTriangle(const Shape &shape) {
    const WindowVertex &a = shape.vertex[0];
    const WindowVertex &b = shape.vertex[1];
    const WindowVertex &c = shape.vertex[2];
    const int edges = shape.edges;
    switch (polygonModeOf(a, b, c)) {
    case GL_POINT:
        for (int corner = 0; corner < 3; ++corner) {
            if ((edges & (1 << corner)) != 0) {
                drawPoint(shape.vertex[corner]);
            }
        }
        break;
    case GL_LINE:
        // The edge back to the first corner, then the other two, each in
        // its direction round the triangle, as Mesa draws them.
        for (const int corner : kLinesOrder) {
            if ((edges & (1 << corner)) != 0) {
                drawLine(shape.vertex[corner], shape.vertex[(corner + 1) % 3]);
            }
        }
        break;
    default:
        if (shape.filled) {
            appendQuad(triangleQuad(a, b, c));
        }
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
        drawTriangle(shape);
        break;
    case ShapeKind::kNone:
        break;
    }
}

// What a vertex's colour carries in a marking replay: its number within
// its glBegin.
Rgba numberColour(int number) {
    Rgba colour{};
    std::memcpy(&colour, &number, sizeof(colour));
    return colour;
}

// The shape as drawShape draws it, a piece at a time in its mark's colour
// (piece_marks.h).
[[gnu::noinline]] void drawMarkedShape(const Shape &shape) {
    const GLenum face = shape.kind == ShapeKind::kTriangle
                            ? polygonModeOf(shape.vertex[0], shape.vertex[1], shape.vertex[2])
                            : GL_FILL;
    Shape pieces[3];
    const int count = markedPieces(shape, assembly.mode, face, markedBlock, pieces);
    for (int i = 0; i < count; ++i) {
        drawShape(pieces[i]);
    }
}

// Each shape of the frame, or of a marking replay.
void drawEach(const Shape &shape) {
    if (marking) {
        drawMarkedShape(shape);
    } else {
        drawShape(shape);
    }
}

} // namespace

// NaN fails the comparison as well and becomes 1. The viewport takes up a new ratio at the next
// begin, point and line sizes at the next shape drawn.
void setDevicePixelRatio(float ratio) { state.pixelRatio = ratio > 0.0F ? ratio : 1.0F; }

// The pointer leads into the live state, so the numbers behind it change with later matrix calls.
const float *currentModelView() { return state.modelView.element; }

const float *currentProjection() { return state.projection.element; }

// The box is filled only when this is called, so an earlier result does not follow a later
// glViewport until the next call.
const int *currentViewport() {
    viewportBox[0] = state.viewport.x;
    viewportBox[1] = state.viewport.y;
    viewportBox[2] = state.viewport.width;
    viewportBox[3] = state.viewport.height;
    return viewportBox;
}

void resetPipeline() {
    // Flushed first, so quads gathered under the old state do not mix with those drawn after the
    // reset.
    flushBatch();
    // This also returns the pixel ratio to 1, so a different ratio has to be set again afterwards.
    state = initialState();
    inBeginEnd = false;
}

PipelineState pipelineState() { return state; }

// Unlike resetPipeline, this does not flush the batch.
void setPipelineState(const PipelineState &kept) {
    state = kept;
    inBeginEnd = false;
}

namespace {

// What each OpenGL function does. Each is kept out of line, once for the
// program's calls and a replay's.

[[gnu::noinline]] void begin(GLenum mode) {
    inBeginEnd = true;
    assembly = startAssembly(mode, state.frontMode != GL_FILL || state.backMode != GL_FILL);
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

[[gnu::noinline]] void end() {
    if (inBeginEnd) {
        drawEach(finishAssembly(assembly));
        inBeginEnd = false;
    }
}

[[gnu::noinline]] void vertex(double x, double y, double z) {
    if (inBeginEnd) {
        const Shapes shapes = assembleVertex(assembly, toWindow(transformed(combined, x, y, z), state.rgba));
        for (int i = 0; i < shapes.count; ++i) {
            drawEach(shapes.shape[i]);
        }
    }
}

[[gnu::noinline]] void color(double red, double green, double blue) {
    float *now = state.color;
    // The arguments are narrowed before comparing because the stored values are floats: 0.1 as a
    // double never equals its float.
    if (now[0] == static_cast<float>(red) && now[1] == static_cast<float>(green) &&
        now[2] == static_cast<float>(blue) && now[3] == 1.0F) {
        return; // the same colour again, as the dots and outlines give it
    }
    now[0] = static_cast<float>(red);
    now[1] = static_cast<float>(green);
    now[2] = static_cast<float>(blue);
    now[3] = 1.0F;
    // Vertices carry only this packed form, so it must be renewed whenever color changes. The
    // initial state holds white in both, which keeps the early return right from the first call.
    state.rgba = Rgba{channel(now[0]), channel(now[1]), channel(now[2]), channel(now[3])};
}

[[gnu::noinline]] void polygonMode(GLenum face, GLenum mode) {
    // drawTriangle relies on this check, since it would fill a triangle for any mode it does not
    // know.
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) {
        return;
    }
    // Two separate tests, not an else, so that GL_FRONT_AND_BACK sets both faces.
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) {
        state.frontMode = mode;
    }
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) {
        state.backMode = mode;
    }
}

// A size at or below 0 is an error that OpenGL ignores.
[[gnu::noinline]] void pointSize(float size) {
    // Zero, negative and NaN sizes are ignored and the previous size stands.
    if (size > 0.0F) {
        state.pointSize = size;
    }
}

[[gnu::noinline]] void lineWidth(float width) {
    if (width > 0.0F) {
        state.lineWidth = width;
    }
}

[[gnu::noinline]] void matrixMode(GLenum mode) {
    if (mode == GL_PROJECTION || mode == GL_MODELVIEW) {
        state.matrixMode = mode;
    }
}

[[gnu::noinline]] void loadIdentity() { currentMatrix() = identityMatrix(); }

[[gnu::noinline]] void ortho(double left, double right, double bottom, double top, double nearPlane,
                             double farPlane) {
    // The orthographic matrix divides by each of these differences, so equal bounds leave the
    // current matrix as it was.
    if (left == right || bottom == top || nearPlane == farPlane) {
        return;
    }
    currentMatrix() = multiplied(currentMatrix(), orthoMatrix(left, right, bottom, top, nearPlane, farPlane));
}

// The turn goes on the right of the current matrix and so adds to earlier ones: nine calls of 10
// degrees leave a quarter turn.
[[gnu::noinline]] void rotate(const Turn &turn, float x, float y, float z) {
    currentMatrix() = multiplied(currentMatrix(), rotationMatrix(turn, x, y, z));
}

[[gnu::noinline]] void viewport(int x, int y, int width, int height) {
    // Zero is accepted; only a negative size is ignored.
    if (width >= 0 && height >= 0) {
        state.viewport = Viewport{x, y, width, height};
    }
}

[[gnu::noinline]] void clearColor(float red, float green, float blue, float alpha) {
    state.clearColor[0] = std::clamp(red, 0.0F, 1.0F);
    state.clearColor[1] = std::clamp(green, 0.0F, 1.0F);
    state.clearColor[2] = std::clamp(blue, 0.0F, 1.0F);
    state.clearColor[3] = std::clamp(alpha, 0.0F, 1.0F);
}

[[gnu::noinline]] void clearDepth(double depth) {
    state.clearDepth = static_cast<float>(std::clamp(depth, 0.0, 1.0));
}

[[gnu::noinline]] void enable(GLenum capability, bool on) {
    // Depth testing is the one capability kept; others are recorded but change nothing.
    if (capability == GL_DEPTH_TEST) {
        state.depthTest = on;
    }
}

[[gnu::noinline]] void clear(GLbitfield mask) {
    constexpr float kBlack[4] = {0.0F, 0.0F, 0.0F, 1.0F};
    const float *color = marking ? kBlack : state.clearColor;
    clearTarget(ClearRequest{(mask & GL_COLOR_BUFFER_BIT) != 0, (mask & GL_DEPTH_BUFFER_BIT) != 0, color[0],
                             color[1], color[2], color[3], state.clearDepth});
}

// The record stores numbers as doubles, which hold every float and 32-bit int exactly, so
// narrowing here restores the original argument.
float single(double number) { return static_cast<float>(number); }

int whole(double number) { return static_cast<int>(number); }

} // namespace

void pipelineCall(const GlCall &call) {
    const double *n = call.numbers;
    switch (call.function) {
    case GlFunction::kBegin:
        begin(call.first);
        break;
    case GlFunction::kEnd:
        end();
        break;
    case GlFunction::kVertex3d:
        vertex(n[0], n[1], n[2]);
        break;
    case GlFunction::kColor3d:
        color(n[0], n[1], n[2]);
        break;
    case GlFunction::kPolygonMode:
        polygonMode(call.first, call.second);
        break;
    case GlFunction::kPointSize:
        pointSize(single(n[0]));
        break;
    case GlFunction::kLineWidth:
        lineWidth(single(n[0]));
        break;
    case GlFunction::kMatrixMode:
        matrixMode(call.first);
        break;
    case GlFunction::kLoadIdentity:
        loadIdentity();
        break;
    case GlFunction::kOrtho:
        ortho(n[0], n[1], n[2], n[3], n[4], n[5]);
        break;
    case GlFunction::kRotatef:
        rotate(Turn{single(n[4]), single(n[5])}, single(n[1]), single(n[2]), single(n[3]));
        break;
    case GlFunction::kViewport:
        viewport(whole(n[0]), whole(n[1]), whole(n[2]), whole(n[3]));
        break;
    case GlFunction::kClearColor:
        clearColor(single(n[0]), single(n[1]), single(n[2]), single(n[3]));
        break;
    case GlFunction::kClearDepth:
        clearDepth(n[0]);
        break;
    case GlFunction::kEnable:
    case GlFunction::kDisable:
        enable(call.first, call.function == GlFunction::kEnable);
        break;
    case GlFunction::kClear:
        clear(call.first);
        break;
    case GlFunction::kFlush:
        flushBatch();
        break;
    }
}

void setMarking(bool on) {
    marking = on;
    markedBlock = -1;
}

// Each vertex given the colour that carries its number, just before it is
// drawn: the colour calls change only what no piece is drawn in.
void markedCall(const GlCall &call) {
    if (call.function == GlFunction::kBegin) {
        ++markedBlock;
    } else if (call.function == GlFunction::kVertex3d) {
        state.rgba = numberColour(assembly.count);
    }
    pipelineCall(call);
}

void flushPipeline() { flushBatch(); }
