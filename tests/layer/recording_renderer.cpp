// The recording renderer and the GLUT stand-ins.
#include "tests/layer/recording_renderer.h"

#include "web/gl/fixed_pipeline.h"
#include "web/gl/gl_functions.h"
#include "web/gl/quad_batch.h"

#include <GL/glut.h>

namespace {

std::vector<RecordedCall> calls;

void recordClear(const ClearRequest &request) { calls.push_back(RecordedCall{true, request, {}}); }

void recordDraw(const Quad *quads, int quadCount, const DrawState &state) {
    calls.push_back(
        RecordedCall{false, {}, RecordedDraw{std::vector<Quad>(quads, quads + quadCount), state}});
}

} // namespace

void startRecording() {
    installRenderer(Renderer{recordClear, recordDraw});
    resetPipeline();
    resetDrawCallCount();
    calls.clear();
}

const std::vector<RecordedCall> &recordedCalls() { return calls; }

std::vector<Quad> recordedQuads() {
    std::vector<Quad> quads;
    for (const RecordedCall &call : calls) {
        quads.insert(quads.end(), call.draw.quads.begin(), call.draw.quads.end());
    }
    return quads;
}

// NOLINTBEGIN(readability-identifier-naming): GLUT's own names.
void glutSwapBuffers() { finishFrame(); }
void glutPostRedisplay() {}
// Timers never fire here: a test gives a tick by calling its handler.
void glutTimerFunc(unsigned int /*msec*/, void (* /*handler*/)(int), int /*value*/) {}
// NOLINTEND(readability-identifier-naming)
