// The GLUT calls the layer answers in C++ rather than in the page's
// script: the buffer swap, which hands the frame's batch to WebGL (the
// browser shows the frame once the display handler returns) and ends the
// frame's record, and the hooks the window scripts call: when the window
// gets its context, when its pixel density changes, when the browser takes
// the context away and gives it back, when a frame starts, and to read the
// frame's record, the view and the turn of the drawing, and the renderer's
// own state; and, for the page, a frame drawn again: the page writes the
// frame's start state and its calls, a run at a time, into the replay's
// buffer (record.js), and for a pick the same replay marking its pieces,
// whose marks the page then looks up by the colour it reads back.
#include "web/gl/fixed_pipeline.h"
#include "web/gl/frame_record.h"
#include "web/gl/frame_replay.h"
#include "web/gl/gl_functions.h"
#include "web/gl/piece_marks.h"
#include "web/gl/raster_shapes.h"
#include "web/gl/webgl_renderer.h"

#include <cstddef>

#include <GL/glut.h>
#include <emscripten/emscripten.h>

// NOLINTBEGIN(readability-identifier-naming): GLUT's own name.
void glutSwapBuffers() { finishFrame(); }
// NOLINTEND(readability-identifier-naming)

namespace {

// The replay's buffer: a frame's start state and a run of its calls, as
// the page writes them.
constexpr int kReplayRunCalls = 4096;
struct ReplayBuffer {
    PipelineState start;
    GlCall calls[kReplayRunCalls];
};
static_assert(offsetof(ReplayBuffer, calls) == 216, "the page's script writes the calls here");
ReplayBuffer replayBuffer{};

} // namespace

extern "C" {

// NOLINTBEGIN(readability-identifier-naming): called by name from the window script.
EMSCRIPTEN_KEEPALIVE void trianglade_window_ready(float pixelRatio) {
    setDevicePixelRatio(pixelRatio);
    installWebGLRenderer();
}

EMSCRIPTEN_KEEPALIVE void trianglade_pixel_ratio(float pixelRatio) { setDevicePixelRatio(pixelRatio); }

EMSCRIPTEN_KEEPALIVE void trianglade_context_lost() { setWebGLContextLost(true); }

EMSCRIPTEN_KEEPALIVE void trianglade_context_restored() { setWebGLContextLost(false); }

EMSCRIPTEN_KEEPALIVE void trianglade_frame_begin() { startFrame(); }

EMSCRIPTEN_KEEPALIVE const GlCall *trianglade_frame_calls() { return recordedFrame().calls; }

EMSCRIPTEN_KEEPALIVE int trianglade_frame_call_count() { return recordedFrame().callCount; }

EMSCRIPTEN_KEEPALIVE const float *trianglade_model_view() { return currentModelView(); }

EMSCRIPTEN_KEEPALIVE const float *trianglade_projection() { return currentProjection(); }

EMSCRIPTEN_KEEPALIVE const int *trianglade_viewport() { return currentViewport(); }

EMSCRIPTEN_KEEPALIVE void *trianglade_renderer_state() { return webGLRendererState(); }

EMSCRIPTEN_KEEPALIVE int trianglade_renderer_state_size() { return webGLRendererStateSize(); }

// The page reads the state straight from memory.
static_assert(offsetof(PipelineState, modelView) == 64 && offsetof(PipelineState, matrixMode) == 128 &&
                  offsetof(PipelineState, color) == 132 && offsetof(PipelineState, frontMode) == 152 &&
                  offsetof(PipelineState, backMode) == 156 && offsetof(PipelineState, pointSize) == 160 &&
                  offsetof(PipelineState, lineWidth) == 164 && offsetof(PipelineState, viewport) == 168 &&
                  offsetof(PipelineState, clearColor) == 184 && offsetof(PipelineState, clearDepth) == 200 &&
                  offsetof(PipelineState, depthTest) == 204 && sizeof(PipelineState) == 212,
              "the page's script reads PipelineState at these offsets");

EMSCRIPTEN_KEEPALIVE const PipelineState *trianglade_frame_start() { return &recordedFrame().start; }

EMSCRIPTEN_KEEPALIVE ReplayBuffer *trianglade_replay_buffer() { return &replayBuffer; }

EMSCRIPTEN_KEEPALIVE int trianglade_replay_run_calls() { return kReplayRunCalls; }

EMSCRIPTEN_KEEPALIVE void trianglade_replay_start() { startReplay(replayBuffer.start); }

EMSCRIPTEN_KEEPALIVE void trianglade_replay_calls(int count) { replayCalls(replayBuffer.calls, count); }

EMSCRIPTEN_KEEPALIVE void trianglade_replay_finish() { finishReplay(); }

// A marking replay of the buffer's frame, its calls given and finished as
// a replay's, and the marks it leaves (piece_marks.h).
EMSCRIPTEN_KEEPALIVE void trianglade_mark_start(int firstPiece) {
    startMarkingReplay(replayBuffer.start, firstPiece);
}

EMSCRIPTEN_KEEPALIVE int trianglade_next_marks(unsigned int colour) { return nextMarkedRun(colour); }

// The page reads a mark straight from memory: block, element, kind, then
// the vertices.
static_assert(offsetof(PieceMark, element) == 4 && offsetof(PieceMark, kind) == 8 &&
                  offsetof(PieceMark, vertices) == 12 && sizeof(PieceMark) == 24,
              "the page's script reads PieceMark at these offsets");

EMSCRIPTEN_KEEPALIVE const PieceMark *trianglade_mark_of(unsigned int colour) { return markOf(colour); }

// The largest point and line the layer draws, which the page's editor of
// a call holds a typed size to.
EMSCRIPTEN_KEEPALIVE float trianglade_largest_point_size() { return kLargestPointSize; }

EMSCRIPTEN_KEEPALIVE float trianglade_largest_line_width() { return kLargestLineWidth; }

// NOLINTEND(readability-identifier-naming)
}
