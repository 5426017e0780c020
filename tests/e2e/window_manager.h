// The window manager of the desktop setting: openbox, started on the private
// server after it and before the program, stopped after the program; and
// what a desktop asks of it for the program's window (resize, minimise,
// restore, close), asked with wmctrl as a panel or a title bar would.
#pragma once

// gtest goes first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

// True when the scenarios run under the window manager.
bool underWindowManager();

// Starts openbox and waits until it has taken the screen: the root's
// _NET_SUPPORTING_WM_CHECK names a live window that names itself.
::testing::AssertionResult startWindowManager();
// Stops it, if running. Only once the program has gone: freeglut cannot
// start on a server whose manager died and left its check window named.
void stopWindowManager();

// Each asks the manager about a window and waits until wmctrl reports it
// delivered the request; what the manager then does is for the caller to
// wait for. A resize gives the client area width x height, its frame at
// the screen's top-left corner.
::testing::AssertionResult askManagerToResize(Window window, int width, int height);
::testing::AssertionResult askManagerToMinimise(Window window);
// Activates the window (shown, raised, focused), as a click on its entry
// in a task bar does.
::testing::AssertionResult askManagerToRestore(Window window);
::testing::AssertionResult askManagerToClose(Window window);

// The window with the key focus (0 for none, 1 for pointer root).
Window focusedWindow();
::testing::AssertionResult waitForFocus(Window expected);

// The window's top-level ancestor: the manager's frame around it, or the
// window itself when it is a child of the root.
Window frameOf(Window client);
