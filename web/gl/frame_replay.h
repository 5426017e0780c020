// A frame drawn again, as a frame debugger replays a frame to the call a
// person picks: the pipeline is put in the state the frame started in, the
// calls are done again by the pipeline's own work (which records nothing),
// and the picture is handed over; then the pipeline's state is put back as
// it was, so the program's next frame starts where it left off. The
// program is not involved. The calls may be the recorded frame's, or a copy
// the page has changed, given in runs of any length.
#pragma once

#include "web/gl/frame_record.h"
#include "web/gl/gl_call.h"
#include "web/gl/pipeline_state.h"

void startReplay(const PipelineState &start);
// A marking replay: the same quads, each piece in the colour of its mark
// (piece_marks.h), pieces counted from the replay's start and the table
// holding those from firstPiece on; the clears give black.
void startMarkingReplay(const PipelineState &start, int firstPiece);
void replayCalls(const GlCall *calls, int count);
void finishReplay();
// Calls 0 .. lastCall of a frame (the last one it holds at most).
void replayFrame(const Frame &frame, int lastCall);
