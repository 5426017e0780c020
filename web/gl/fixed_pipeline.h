// OpenGL 1.1's fixed-function pipeline, for the calls the program makes,
// on top of a renderer that draws only triangles. The OpenGL functions
// themselves (glBegin, glVertex3d, glOrtho, ...) are defined in
// fixed_pipeline.cpp with their usual C names, so the program calls them
// unchanged; this header adds what the window layer beneath it sets.
#pragma once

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
