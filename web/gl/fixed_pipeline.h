// OpenGL 1.1's fixed-function pipeline, for the calls the program makes,
// on top of a renderer that draws only triangles: what each call does to
// the state and to the picture. The OpenGL functions the program calls
// (gl_functions.h) record each call, then hand it here; a replay of a
// frame hands its calls here alone. This header also has what the window
// layer beneath sets, and the state as plain data for a replay.
#pragma once

#include "web/gl/gl_call.h"
#include "web/gl/pipeline_state.h"

// Device pixels per page pixel. The program sees its window, its viewport,
// its point sizes and line widths in page pixels; the layer draws them at
// the screen's own resolution.
void setDevicePixelRatio(float ratio);
// The model-view matrix as it stands now (column-major), which carries
// the turn of the drawing.
const float *currentModelView();
// The projection matrix and the viewport (x, y, width, height in page
// pixels) as the program set them.
const float *currentProjection();
const int *currentViewport();
// Back to OpenGL's initial state, as a new context starts (tests use it).
void resetPipeline();
// Does what the call does.
void pipelineCall(const GlCall &call);
// The same in a marking replay (frame_replay.h), while marking is on:
// every piece drawn in the colour of its mark (piece_marks.h), the clears
// in black. Marking starts with the glBegins counted from 0.
void setMarking(bool on);
void markedCall(const GlCall &call);
// Draws what the pipeline has batched (a frame's end, a replay's).
void flushPipeline();
// The state as it stands, and a state put back; putting one back ends a
// glBegin ... glEnd block left open. The layer replays a frame from the
// state it started in (frame_replay.h).
PipelineState pipelineState();
void setPipelineState(const PipelineState &kept);
