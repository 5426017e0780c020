// The record of a frame: every OpenGL call the program makes while it draws
// one (from the start of its display handler to the buffer swap), kept as it
// was made, function and arguments, in static storage. The window script
// says when a frame starts; the swap ends it, and the record then holds that
// whole frame until the next one starts, for the page to read (what is drawn,
// call by call). Calls made outside a frame (a reshape, a tick of the
// rotation) change the state the next frame starts from but are not in it.
// The record also keeps the pipeline's state as the frame started: the
// state the program set up and holds, which the page shows above the
// calls, and what a replay of the frame starts from.
#pragma once

#include "web/gl/fixed_pipeline.h"
#include "web/gl/gl_call.h"

// The fullest drawing is 100 primitives of 100 vertices in three passes:
// some 61,000 calls.
constexpr int kMaxFrameCalls = 65536;

void beginFrameRecord();
void finishFrameRecord();
// Called by each OpenGL function of the layer; kept only inside a frame.
void recordCall(const GlCall &call);

// The last frame (or the one being drawn): its calls, how many, whether
// more were made than the record holds, and how many frames were recorded.
const GlCall *frameCalls();
int frameCallCount();
bool frameRecordOverflowed();
int recordedFrameCount();
// The pipeline's state as the last frame started.
const PipelineState &frameStartState();
