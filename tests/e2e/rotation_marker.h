// The rotation as a scene sees it: the marker, a press 150 pixels right of
// the window's centre, found on its circle in a picture to tell the turn in
// 10 degree steps; the pace of the turn watched after a Rotate; and the wait
// until the picture stands still after the Rotate that stops it.
#pragma once

#include "tests/e2e/picture.h"

#include <chrono>
#include <string>
#include <vector>

constexpr int kStepsPerTurn = 36;

struct MarkerSample {
    bool valid = false;
    int step = 0; // 0 .. 35: the turn in 10 degree steps, counter-clockwise
    std::string problem;
};

MarkerSample locateMarker(const Picture &picture);
// Captures the program's window and locates the marker in it.
MarkerSample sampleMarker();

// When the Rotate that started the turning was chosen, and the marker's
// step just before.
struct TurnStart {
    std::chrono::steady_clock::time_point chosenAt;
    int step = 0;
};

// Watches the marker for at least watchMs from now: it must never turn
// faster than one step per 50 ms since start (plus one), nor clockwise,
// and must make at least 5 steps and move while watched. With keep, it
// watches on until pictures holds a picture of each of the 36 steps (none
// from the first 200 ms, while a closed menu may still show).
::testing::AssertionResult watchTurn(const TurnStart &start, int watchMs, bool keep,
                                     std::vector<Picture> &pictures);
// What a Rotate does, waited for once its menu has closed: the marker
// leaves the step it stood on before, or it holds one step for longer
// than a few ticks take.
::testing::AssertionResult waitForTurnToStart(const MarkerSample &before);
::testing::AssertionResult waitForTurnToStop();
// Waits until two pictures 300 ms apart are the same (at most 4 s) and
// stores the last in still.
::testing::AssertionResult waitForStillPicture(Picture &still);
// The same, then fails unless the marker stands at most one step on from
// where it was once the stopping Rotate had been chosen.
::testing::AssertionResult waitStillAfterRotate(const MarkerSample &afterRotate, Picture &still);
bool samePicture(const Picture &a, const Picture &b);
