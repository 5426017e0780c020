// What the drawing layer hands to the GPU: clears, and runs of quads in
// the order the program drew them, each run with the viewport and depth
// test it was drawn under. The page installs the WebGL renderer; the
// layer's tests install one that records.
#pragma once

#include "web/gl/window_vertex.h"

struct DrawState {
    // The viewport in device pixels; quads are in the same pixels.
    int x;
    int y;
    int width;
    int height;
    bool depthTest;
};

struct ClearRequest {
    bool color;
    bool depth;
    float red;
    float green;
    float blue;
    float alpha;
    float depthValue;
};

struct Renderer {
    void (*clear)(const ClearRequest &request);
    void (*draw)(const Quad *quads, int quadCount, const DrawState &state);
};

void installRenderer(const Renderer &installed);
