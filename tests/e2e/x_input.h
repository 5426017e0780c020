// A user's input through the XTest extension: the pointer moved to a pixel
// of the program's window (and confirmed there), button clicks and key taps.
#pragma once

// gtest goes first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

constexpr unsigned int kLeftButton = 1;
constexpr unsigned int kMiddleButton = 2;
constexpr unsigned int kRightButton = 3;

// Window coordinates of the program's window.
::testing::AssertionResult movePointer(int x, int y);
// Fails unless the pointer is at the window pixel (x, y).
::testing::AssertionResult pointerIsAt(int x, int y);
// Press and release of a button where the pointer is now; under a window
// manager it returns once the manager has let the click through.
void clickButton(unsigned int button);
// Moves, confirms the position, then presses and releases the button.
::testing::AssertionResult clickAt(unsigned int button, int x, int y);
// Presses the button at (x0, y0), moves the pointer to (x1, y1) in a few
// steps with the button held, and releases it there.
::testing::AssertionResult dragWith(unsigned int button, int x0, int y0, int x1, int y1);
// Press and release of a key; the program has the focus (pointer root in
// a bare server, given by the window manager under one).
::testing::AssertionResult tapKey(KeySym key);
