// The renderer of the page: the batch's quads drawn with WebGL 2 through
// shaders that take window pixels and colours as they are. Installed by
// the window layer once GLUT's window (the WebGL context) exists.
// When the browser takes the context away (a laptop sleeps, the GPU
// resets), nothing is drawn until it comes back; the GPU objects are then
// made again on the next draw.
#pragma once

void installWebGLRenderer();
void setWebGLContextLost(bool lost);
// The renderer's own state: which objects the context has and whether it
// is lost. It belongs to the page's context, not to the program, so the
// page keeps it when it puts back the program's memory as it was at start.
void *webGLRendererState();
int webGLRendererStateSize();
