// The screen's pixel density is today's, not the frame's, since the
// picture is drawn on today's canvas.
#include "web/gl/frame_replay.h"

#include "web/gl/fixed_pipeline.h"
#include "web/gl/piece_marks.h"

#include <algorithm>

namespace {

// One slot, so replays do not nest: a second start before the finish would overwrite the program's
// state with the replay's.
PipelineState kept{};
bool marking = false;

} // namespace

void startReplay(const PipelineState &start) {
    kept = pipelineState();
    PipelineState from = start;
    from.pixelRatio = kept.pixelRatio;
    // Quads batched before the replay are drawn now, so they do not mix with its own.
    flushPipeline();
    setPipelineState(from);
}

void startMarkingReplay(const PipelineState &start, int firstPiece) {
    startReplay(start);
    startMarks(firstPiece);
    setMarking(true);
    marking = true;
}

void replayCalls(const GlCall *calls, int count) {
    for (int i = 0; i < count; ++i) {
        if (marking) {
            markedCall(calls[i]);
        } else {
            pipelineCall(calls[i]);
        }
    }
}

void finishReplay() {
    flushPipeline();
    setMarking(false);
    marking = false;
    setPipelineState(kept);
}

void replayFrame(const Frame &frame, int lastCall) {
    startReplay(frame.start);
    // An index becomes a count: lastCall 9 in a frame of 5 calls gives min(9, 4) + 1 = 5; an empty
    // frame replays none.
    replayCalls(frame.calls, std::min(lastCall, frame.callCount - 1) + 1);
    finishReplay();
}
