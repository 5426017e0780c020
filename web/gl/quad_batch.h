// The batch: every quad of a frame, in the order drawn, kept until the
// frame is handed over (a swap, a clear, a change of viewport or depth
// test) or the batch is full, then drawn by the installed renderer in one
// call. A full drawing of the program fits in a few batches.
#pragma once

#include "web/gl/renderer.h"

// 16384 quads: 65536 corners, the most a 16-bit index reaches.
constexpr int kBatchQuads = 16384;

// The state the quads appended from now on are drawn under; a change sends
// the quads the batch already holds on first.
void useDrawState(const DrawState &state);
void appendQuad(const Quad &quad);
// Draws what the batch holds, if anything, and empties it.
void flushBatch();
void clearTarget(const ClearRequest &request);
// How many times the renderer was asked to draw since the count was reset
// (the benchmarks and tests read it).
int drawCallCount();
void resetDrawCallCount();
