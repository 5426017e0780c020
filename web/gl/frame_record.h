// The model of a frame: the state the pipeline was in as the frame started
// and every OpenGL call the program made while it drew the frame (from the
// start of its display handler to the buffer swap), function and arguments
// as it made them. It is plain data: the OpenGL functions write the frame
// the program draws into it (gl_functions.h); the page reads it, lists it,
// changes a copy of it and writes it as C; a replay (frame_replay.h) draws
// it or a changed copy again. Calls made outside a frame (a reshape, a tick
// of the rotation) change the state the next frame starts from but are not
// in it.
#pragma once

#include "web/gl/gl_call.h"
#include "web/gl/pipeline_state.h"

// The fullest drawing is 100 primitives of 100 vertices in three passes:
// some 61,000 calls.
constexpr int kMaxFrameCalls = 65536;

struct Frame {
    PipelineState start;
    int callCount;
    bool overflowed; // more calls were made than the frame holds
    GlCall calls[kMaxFrameCalls];
};

// The frame being drawn starts from the state given; calls are kept only
// between the start and the finish. The record then holds that frame until
// the next one starts.
void beginFrameRecord(const PipelineState &start);
void finishFrameRecord();
void recordCall(const GlCall &call);

// The last frame (or the one being drawn), and how many were finished.
const Frame &recordedFrame();
int recordedFrameCount();
