// The batch lives in static storage, like everything of the program: no
// allocation after start-up. A quad drawn under another viewport or depth
// test than the batch holds first sends the batch on, so each run is drawn
// under its own state and in its place in the order.
#include "web/gl/quad_batch.h"

namespace {

void clearNothing(const ClearRequest & /*request*/) {}
void drawNothing(const Quad * /*quads*/, int /*quadCount*/, const DrawState & /*state*/) {}

Renderer renderer{clearNothing, drawNothing};
Quad quads[kBatchQuads];
int quadCount = 0;
DrawState batchState{};
int drawCalls = 0;

bool sameState(const DrawState &a, const DrawState &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.depthTest == b.depthTest;
}

} // namespace

void installRenderer(const Renderer &installed) { renderer = installed; }

void useDrawState(const DrawState &state) {
    if (!sameState(state, batchState)) {
        flushBatch();
        batchState = state;
    }
}

void appendQuad(const Quad &quad) {
    if (quadCount == kBatchQuads) {
        flushBatch();
    }
    quads[quadCount++] = quad;
}

void flushBatch() {
    if (quadCount == 0) {
        return;
    }
    renderer.draw(quads, quadCount, batchState);
    ++drawCalls;
    quadCount = 0;
}

void clearTarget(const ClearRequest &request) {
    flushBatch();
    renderer.clear(request);
}

int drawCallCount() { return drawCalls; }

void resetDrawCallCount() { drawCalls = 0; }
