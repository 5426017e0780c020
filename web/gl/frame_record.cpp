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

} // namespace

void beginFrameRecord() {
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

void recordCall(const GlCall &call) {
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
