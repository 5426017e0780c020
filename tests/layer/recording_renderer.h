// A renderer for the layer's tests: it keeps every clear and every batch
// it is handed, in order, instead of drawing them. Also the GLUT calls
// the program's drawing, editing and rotation make (the swap hands the
// batch over, as in the page; a redisplay request and a timer do nothing).
#pragma once

#include "web/gl/renderer.h"

#include <vector>

struct RecordedDraw {
    std::vector<Quad> quads;
    DrawState state;
};

struct RecordedCall {
    bool isClear;
    ClearRequest clear;
    RecordedDraw draw;
};

// Installs the recorder, empties it and puts the layer back in OpenGL's
// initial state.
void startRecording();
const std::vector<RecordedCall> &recordedCalls();
// Every quad of every draw, in order.
std::vector<Quad> recordedQuads();
