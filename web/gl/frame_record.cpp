// The record lives in static storage, as the batch does: one frame at a
// time, started again by each frame, so reading it costs the program
// nothing and a frame costs one store per call.
#include "web/gl/frame_record.h"

namespace {

GlCall calls[kMaxFrameCalls];
int callCount = 0;
bool inFrame = false;
bool overflowed = false;
int frameCount = 0;
PipelineState startState{};

} // namespace

void beginFrameRecord() {
    startState = pipelineState();
    callCount = 0;
    overflowed = false;
    inFrame = true;
}

void finishFrameRecord() {
    if (inFrame) {
        ++frameCount;
    }
    inFrame = false;
}

// One out-of-line function for every OpenGL function of the layer: the page
// is the smaller for it, and a call costs next to nothing next to its work.
[[gnu::noinline]] void recordCall(const GlCall &call) {
    if (!inFrame) {
        return;
    }
    if (callCount == kMaxFrameCalls) {
        overflowed = true;
        return;
    }
    calls[callCount] = call;
    ++callCount;
}

const GlCall *frameCalls() { return calls; }

int frameCallCount() { return callCount; }

bool frameRecordOverflowed() { return overflowed; }

int recordedFrameCount() { return frameCount; }

const PipelineState &frameStartState() { return startState; }
