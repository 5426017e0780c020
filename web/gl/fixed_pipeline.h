// OpenGL 1.1's fixed-function pipeline, for the calls the program makes,
// on top of a renderer that draws only triangles. The OpenGL functions
// themselves (glBegin, glVertex3d, glOrtho, ...) are defined in
// fixed_pipeline.cpp with their usual C names, so the program calls them
// unchanged; this header adds what the window layer beneath it sets.
#pragma once

#include "web/gl/gl_call.h"
#include "web/gl/matrix.h"
#include "web/gl/window_vertex.h"

#include <GL/gl.h>

struct Viewport {
    int x;
    int y;
    int width;
    int height;
};

// The fixed-function state as plain data, as the OpenGL functions keep it.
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
// Does what the recorded call did, without recording it again: a replay
// of the frame's record (frame_replay.h) goes through this.
void replayCall(const GlCall &call);
// The state as it stands, and a state put back; putting one back ends a
// glBegin ... glEnd block left open. The layer replays a frame from the
// state it started in (frame_replay.h).
PipelineState pipelineState();
void setPipelineState(const PipelineState &kept);
