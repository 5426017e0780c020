// The screen's pixel density is today's, not the frame's, since the
// picture is drawn on today's canvas.
#include "web/gl/frame_replay.h"

#include "web/gl/fixed_pipeline.h"

#include <algorithm>

namespace {

PipelineState kept{};

} // namespace

void startReplay(const PipelineState &start) {
    kept = pipelineState();
    PipelineState from = start;
    from.pixelRatio = kept.pixelRatio;
    flushPipeline();
    setPipelineState(from);
}

void replayCalls(const GlCall *calls, int count) {
    for (int i = 0; i < count; ++i) {
        pipelineCall(calls[i]);
    }
}

void finishReplay() {
    flushPipeline();
    setPipelineState(kept);
}

void replayFrame(const Frame &frame, int lastCall) {
    startReplay(frame.start);
    replayCalls(frame.calls, std::min(lastCall, frame.callCount - 1) + 1);
    finishReplay();
}
