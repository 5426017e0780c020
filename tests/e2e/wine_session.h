// The Windows build under Wine: its command line, the Wine prefix it runs
// in (WINEPREFIX, made once per test run by ctest), the client area inside
// the window Wine makes for it, and the prefix's server, stopped around
// each scenario. x_session calls these in the windows setting.
#pragma once

// gtest goes first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

// Tall enough for a 512 x 1024 client area below Wine's title bar: on a
// shorter screen Wine shrinks the window to fit.
constexpr const char *kWineScreenSize = "1280x1200x24";

// Fails, naming what is missing, unless Wine, the .exe and the prefix are
// there; sets the Wine variables the program inherits.
::testing::AssertionResult prepareWine();
// The command that runs the .exe on the private server and ends with the
// program's own exit code.
std::vector<std::string> wineProgramCommand();
// The client area of Wine's window for the program: the largest mapped
// child of the titled top-level window, once Wine has made it; 0 before.
Window wineClientArea(Window topLevel);
// Ends the prefix's server and every Windows process it still runs, and
// waits for that.
void stopWineServer();
// Wine puts the window's frame at the screen's top-left corner: the
// client area then sits within the frame's border and title bar of it.
::testing::AssertionResult wineFrameAtTopLeft(int clientX, int clientY);
