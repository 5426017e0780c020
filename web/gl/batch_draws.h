// How the renderer draws a batch of quads (webgl_renderer.cpp): the
// corners of each quad's triangles as indices, a triangle's repeated
// corner left out, a quad the batch has just drawn already (an edge two
// triangles of a strip or a fan share, drawn as lines) left out under the
// depth test, and the batch cut into runs: those of quads each in one
// colour, drawn with the colour flat, and the rest, with it blended across
// each quad. Plain arithmetic, so that the layer's tests check it.
#pragma once

#include "web/gl/quad_batch.h"
#include "web/gl/window_vertex.h"

#include <cstdint>

// Fewer quads of one colour in a row than this are drawn with the rest:
// a draw of its own would cost more than blending their colour does.
constexpr int kLeastFlatRun = 64;
// A flat run is kLeastFlatRun quads at least, and one of the rest lies
// between two of them.
constexpr int kMaxDrawRuns = 2 * (kBatchQuads / kLeastFlatRun) + 1;

struct DrawRun {
    int firstIndex;
    int indexCount;
    bool flat; // each quad in one colour
};

struct BatchDraws {
    std::uint16_t indices[kBatchQuads * 6];
    int indexCount;
    DrawRun runs[kMaxDrawRuns];
    int runCount;
};

void planBatchDraws(const Quad *quads, int quadCount, bool depthTest, BatchDraws &draws);
