// A vertex after the transformation: its place in the window in device
// pixels (origin bottom-left, as OpenGL counts), its depth as normalised
// device z, and its colour as 8-bit channels. The drawing layer batches
// these; everything the GPU is given is made of them.
#pragma once

#include <cstdint>

struct Rgba {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;
};

struct WindowVertex {
    float x;
    float y;
    float z;
    Rgba color;
};

// Four corners in order around a convex quad, drawn as the triangles
// (0, 1, 2) and (0, 2, 3). A triangle repeats its last corner.
struct Quad {
    WindowVertex corner[4];
};
