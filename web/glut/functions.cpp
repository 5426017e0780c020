// The GLUT calls the layer answers in C++ rather than in the page's
// script: the buffer swap, which hands the frame's batch to WebGL (the
// browser shows the frame once the display handler returns), and the
// hooks the window script calls when the window gets its context, when
// its pixel density changes, and when the browser takes the context away
// and gives it back.
#include "web/gl/fixed_pipeline.h"
#include "web/gl/quad_batch.h"
#include "web/gl/webgl_renderer.h"

#include <GL/glut.h>
#include <emscripten/emscripten.h>

// NOLINTBEGIN(readability-identifier-naming): GLUT's own name.
void glutSwapBuffers() { flushBatch(); }
// NOLINTEND(readability-identifier-naming)

extern "C" {

// NOLINTBEGIN(readability-identifier-naming): called by name from the window script.
EMSCRIPTEN_KEEPALIVE void trianglade_window_ready(float pixelRatio) {
    setDevicePixelRatio(pixelRatio);
    installWebGLRenderer();
}

EMSCRIPTEN_KEEPALIVE void trianglade_pixel_ratio(float pixelRatio) { setDevicePixelRatio(pixelRatio); }

EMSCRIPTEN_KEEPALIVE void trianglade_context_lost() { setWebGLContextLost(true); }

EMSCRIPTEN_KEEPALIVE void trianglade_context_restored() { setWebGLContextLost(false); }

// NOLINTEND(readability-identifier-naming)
}
