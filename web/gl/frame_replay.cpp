// The calls are done again by the pipeline's replay, which records
// nothing. The screen's pixel density is today's, not the frame's, since
// the picture is drawn on today's canvas.
#include "web/gl/frame_replay.h"

#include "web/gl/fixed_pipeline.h"
#include "web/gl/frame_record.h"
#include "web/gl/quad_batch.h"

#include <algorithm>

void replayFrame(int lastCall) {
    const PipelineState now = pipelineState();
    PipelineState start = frameStartState();
    start.pixelRatio = now.pixelRatio;
    flushBatch();
    setPipelineState(start);
    const GlCall *calls = frameCalls();
    const int last = std::min(lastCall, frameCallCount() - 1);
    for (int i = 0; i <= last; ++i) {
        replayCall(calls[i]);
    }
    flushBatch();
    setPipelineState(now);
}
