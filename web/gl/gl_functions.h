// The OpenGL 1.1 functions the program calls (glBegin, glVertex3d,
// glOrtho, ...) are defined in gl_functions.cpp with their usual C names,
// so the program calls them unchanged: each keeps its call in the frame
// record (frame_record.h), then hands it to the pipeline
// (fixed_pipeline.h), which does it. This header adds the two ends of a
// frame, which the window layer marks: the start of the program's display
// handler and the buffer swap.
#pragma once

// The record starts from the pipeline's state as it stands.
void startFrame();
// What the frame batched is drawn, and the record holds the whole frame.
void finishFrame();
