// The harness's end of the program's held rotation timer (held_timer.h):
// the socket and the variables that preload held_timer.cpp into a program
// started with its timer held, and the ticks given through it. x_session
// opens it for such a program; the scene player gives the ticks.
#pragma once

// gtest goes first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using EnvironmentEntries = std::vector<std::pair<std::string, std::string>>;

// Opens the socket for the next program: environment gets the variables
// its process needs, inherited the descriptor it must keep.
::testing::AssertionResult openHeldTimer(EnvironmentEntries &environment, int &inherited);
// Once the program is started: the harness keeps only its own end.
void handOverHeldTimer();
// Closes the socket, if open: the program it served has been stopped.
void closeHeldTimer();
// True while the running program's timer is held.
bool timerHeld();

struct TickAnswer {
    int fired = 0; // ticks given to the program
    int kept = 0;  // timers it has armed and not yet had
};

// Fires up to count of the program's kept timers (none: only asks how many
// are kept) and waits until the program has had them and drawn.
::testing::AssertionResult giveTicks(int count, TickAnswer &answer);
// Waits until the program has drawn a frame after its reshape to width x
// height.
::testing::AssertionResult waitForDrawnAt(int width, int height);
// Asks for an answer after the program's next frame, calls cause (which
// makes the program draw), and waits for it.
::testing::AssertionResult waitForFrameAfter(void (*cause)());
