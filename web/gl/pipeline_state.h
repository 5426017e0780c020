// The fixed-function pipeline's state as plain data: what the OpenGL
// functions keep between calls, what a frame starts from, and what a
// replay of a frame puts back. Nothing here does anything.
#pragma once

#include "web/gl/matrix.h"
#include "web/gl/window_vertex.h"

#include <GL/gl.h>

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
