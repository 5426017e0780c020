// The renderer of the page: the batch's quads drawn with WebGL 2 through
// one shader that takes window pixels and colours as they are. Installed
// by the window layer once GLUT's window (the WebGL context) exists.
#pragma once

void installWebGLRenderer();
