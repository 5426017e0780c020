// The record lives in static storage, as the batch does: one frame at a
// time, started again by each frame, so reading it costs the program
// nothing and a frame costs one store per call.
#include "web/gl/frame_record.h"

namespace {

Frame frame{};
bool inFrame = false;
int frameCount = 0;

} // namespace

void beginFrameRecord(const PipelineState &start) {
    frame.start = start;
    frame.callCount = 0;
    frame.overflowed = false;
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
    if (frame.callCount == kMaxFrameCalls) {
        frame.overflowed = true;
        return;
    }
    frame.calls[frame.callCount] = call;
    ++frame.callCount;
}

const Frame &recordedFrame() { return frame; }

int recordedFrameCount() { return frameCount; }
