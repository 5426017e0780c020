// The last frame drawn again up to one of its calls, as a frame debugger
// replays a frame to the call a person picks: the layer's own record of the
// frame is given to its OpenGL functions once more, from the state the
// frame started in, from the first call to the one chosen, and the picture
// is handed over. The program is not involved; the pipeline's state is put
// back as it was, so the program's next frame starts where it left off.
// The page calls it while a person scrubs through the frame's calls.
#pragma once

// Calls 0 .. lastCall of the record (the last one it holds at most).
void replayFrame(int lastCall);
