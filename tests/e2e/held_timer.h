// The program's rotation timer held by the end-to-end harness, for a scene
// that gives ticks: what the harness (timer_control.cpp) and the library it
// preloads into the program (held_timer.cpp) say to each other. The
// harness hands the program one end of a socket, named by number in the
// environment, and asks "ticks N\n"; the library fires up to N of the
// timers the program armed, in the order armed, and answers
// "fired F kept K\n" once the program has drawn them. "ticks 0" only asks
// how many are kept. "drawn W H\n" is answered "drawn\n" once the program
// has drawn a frame after its reshape to W x H: a window resized shows its
// new size only from that frame on. "frame\n" is answered "waiting\n" at
// once and "frame\n" after the program's next frame, so that the harness
// makes the program draw only once the library is watching.
#pragma once

constexpr const char *kHeldTimerVariable = "TRIANGLADE_HELD_TIMER_FD";
constexpr const char *kTicksRequest = "ticks ";
constexpr const char *kDrawnRequest = "drawn ";
constexpr const char *kDrawnAnswer = "drawn";
constexpr const char *kFrameRequest = "frame";
constexpr const char *kFrameWaiting = "waiting";
