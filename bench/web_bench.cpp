// The browser benchmark: the program started as in the page, then driven
// from the page's script (bench/web_bench.js) through a few exported
// calls: fill the store as the frame benchmark does, time one full redraw
// to completion on WebGL, time the program's and the layer's own work with
// WebGL left out (with the frame's calls recorded, as the page records each
// frame, and without), and count the frames drawn while the drawing
// rotates.
#include "app/menus.h"
#include "app/startup.h"
#include "bench/store_fill.h"
#include "sketch/primitive_store.h"
#include "view/scene.h"
#include "web/gl/gl_functions.h"
#include "web/gl/quad_batch.h"
#include "web/gl/renderer.h"
#include "web/gl/webgl_renderer.h"

#include <GL/glut.h>
#include <emscripten/emscripten.h>

extern "C" void emscripten_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                        GLenum type, void *pixels);

namespace {

int framesDrawn = 0;

void countedDisplay() {
    onDisplay();
    ++framesDrawn;
}

void clearNothing(const ClearRequest & /*request*/) {}
void drawNothing(const Quad * /*quads*/, int /*quadCount*/, const DrawState & /*state*/) {}

// Reading a pixel back waits for the GPU to finish everything before it.
void waitForTheGpu() {
    unsigned char pixel[4] = {};
    emscripten_glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// The program's and the layer's C++ alone: a renderer that draws nothing.
// A browser's clock may tick only every 0.1 ms, so ten redraws are timed
// together. Recorded, each redraw's calls are kept in the frame record as
// the page keeps every frame's; otherwise the record is not started and
// keeps none.
double layerTime(bool recorded) {
    constexpr int kRedraws = 10;
    installRenderer(Renderer{clearNothing, drawNothing});
    const double start = emscripten_get_now();
    for (int i = 0; i < kRedraws; ++i) {
        if (recorded) {
            startFrame();
        }
        onDisplay();
    }
    const double elapsed = emscripten_get_now() - start;
    installWebGLRenderer();
    return elapsed / kRedraws;
}

} // namespace

extern "C" {

// NOLINTBEGIN(readability-identifier-naming): called by name from the bench script.
EMSCRIPTEN_KEEPALIVE void bench_fill(int large) {
    fillStore(kMaxPrimitives, kMaxVertices, large != 0 ? TriangleLayout::Large : TriangleLayout::Small);
}

EMSCRIPTEN_KEEPALIVE double bench_frame() {
    waitForTheGpu();
    const double start = emscripten_get_now();
    onDisplay();
    waitForTheGpu();
    return emscripten_get_now() - start;
}

// The redraw up to the GPU: the program, the layer's geometry, its script
// glue and WebGL's own work on the CPU, without waiting for the drawing.
EMSCRIPTEN_KEEPALIVE double bench_submit() {
    waitForTheGpu();
    const double start = emscripten_get_now();
    onDisplay();
    const double elapsed = emscripten_get_now() - start;
    waitForTheGpu();
    return elapsed;
}

EMSCRIPTEN_KEEPALIVE double bench_layer() { return layerTime(false); }

EMSCRIPTEN_KEEPALIVE double bench_layer_recorded() { return layerTime(true); }

EMSCRIPTEN_KEEPALIVE int bench_draw_calls() {
    resetDrawCallCount();
    onDisplay();
    return drawCallCount();
}

EMSCRIPTEN_KEEPALIVE void bench_rotate() { onMainMenu(kRotateCommand); }

EMSCRIPTEN_KEEPALIVE int bench_frames() { return framesDrawn; }
// NOLINTEND(readability-identifier-naming)
}

int main(int argc, char **argv) {
    startUp(&argc, argv);
    glutDisplayFunc(countedDisplay);
    glutMainLoop();
    return 0;
}
